#pragma once

// The building kit of the game's screens and dialogs. Every panel, button,
// counter and dialog is made here, so they share one look (UiPalette) and one
// behaviour: buttons click audibly and shrink when pressed, a dialog's
// backdrop dims the game and swallows every press under it. Positions and
// sizes are canvas units of the 1080 x 1920 reference canvas, positions from
// the parent's centre. Build during scene assembly; the kit keeps no state
// beyond the scene it builds into.

#include "engine/audio/AudioClip.h"
#include "game/content/GameIcons.h"

#include <glm/glm.hpp>
#include <string>
#include <utility>

namespace rr {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
class Transform;
} // namespace rr

class Icon;

// What a dialog is made of; the caller wires the close button, since closing
// a dialog usually does more than hiding it.
struct DialogParts {
    rr::GameObject& root; // the full-screen backdrop, named as the dialog
    rr::Image& panel;     // "Panel", centred
    rr::Text& title;      // "Panel/Title"
    rr::Button& btnClose; // "Panel/btnClose", the panel's top-right corner
};

// A counter: a dark pill holding the value label, with room at its left for
// the currency icon.
struct CounterParts {
    rr::Image& pill;
    rr::Text& value; // "Value"
};

class UiKit {
public:
    // Buttons play click (through the game's audio controller) when pressed.
    UiKit(rr::Scene& scene, rr::AudioClipPtr click) : mScene(scene), mClick(std::move(click)) {}

    // An empty rect of size at position.
    rr::RectTransform& Rect(rr::Transform& parent, const std::string& name, glm::vec2 position,
                            glm::vec2 size) const;
    // A rounded rectangle of colour that takes no presses (bars, frames, parts).
    rr::Image& Shape(rr::Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                     glm::vec4 colour, float cornerRadius) const;
    // A centred ink label.
    rr::Text& Label(rr::Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                    const std::string& text, float fontSize) const;
    // A rounded cream panel with its rim and shadow.
    rr::Image& Panel(rr::Transform& parent, const std::string& name, glm::vec2 position,
                     glm::vec2 size) const;
    // A rounded coloured button with a white caption in "Text" and the click sound.
    rr::Button& Button(rr::Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                       glm::vec4 colour, const std::string& caption) const;
    // One of the game's icons, fitted in a square of side size.
    Icon& IconImage(rr::Transform& parent, const std::string& name, glm::vec2 position, float size,
                    IconKind kind) const;
    // A square HUD button showing icon, with caption under it in outlined
    // white (no caption when empty).
    rr::Button& IconButton(rr::Transform& parent, const std::string& name, glm::vec2 position, float size,
                           glm::vec4 colour, IconKind icon, const std::string& caption) const;
    // A label in white with a dark outline, readable over the lot.
    rr::Text& HudLabel(rr::Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                       const std::string& text, float fontSize) const;
    // A value pill of size at position.
    CounterParts Counter(rr::Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                         const std::string& value) const;
    // A dialog under canvas: backdrop, panel of panelSize, title, close
    // button. Built hidden, as every dialog starts.
    DialogParts Dialog(rr::Transform& canvas, const std::string& name, glm::vec2 panelSize,
                       const std::string& title) const;

private:
    rr::Scene& mScene;
    rr::AudioClipPtr mClick;
};
