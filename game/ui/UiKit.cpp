/*
 * Builds interface objects in the scene from a few layers: Rect creates and places an object, the
 * other methods add an image, label or icon to it, and the larger parts are put together from the
 * smaller ones. Colours come from UiPalette, while most sizes inside a part are derived from the
 * size the caller passes. Child names such as "Text" and "btnClose" are part of the result, since
 * other code can find the children by them.
 */
#include "game/ui/UiKit.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/PlaySoundOnClick.h"
#include "game/content/Icon.h"
#include "game/ui/UiPalette.h"

namespace {

constexpr float kPanelRadius = 60.0f;
constexpr float kButtonRadius = 40.0f;
constexpr float kCloseSize = 120.0f;

void DropShadow(rr::Image& image, float size, float offset) {
    image.shadowSize = size;
    image.shadowColour = UiPalette::kShadow;
    // Upwards is positive, so the offset is negated to drop the shadow: 12 gives {0, -12}.
    image.shadowOffset = {0.0f, -offset};
}

} // namespace

rr::RectTransform& UiKit::Rect(rr::Transform& parent, const std::string& name, glm::vec2 position,
                               glm::vec2 size) const {
    rr::RectTransform& rect = rr::RectTransform::Create(mScene, name, &parent);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

rr::Image& UiKit::Shape(rr::Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                        glm::vec4 colour, float cornerRadius) const {
    rr::Image& shape = Rect(parent, name, position, size).GetGameObject().AddComponent<rr::Image>();
    shape.colour = colour;
    shape.cornerRadius = cornerRadius;
    // Takes no presses, so a bar or frame laid over a button does not block it.
    shape.raycastTarget = false;
    return shape;
}

rr::Text& UiKit::Label(rr::Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                       const std::string& text, float fontSize) const {
    rr::Text& label = Rect(parent, name, position, size).GetGameObject().AddComponent<rr::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.colour = UiPalette::kInk;
    return label;
}

rr::Image& UiKit::Panel(rr::Transform& parent, const std::string& name, glm::vec2 position,
                        glm::vec2 size) const {
    rr::Image& panel = Rect(parent, name, position, size).GetGameObject().AddComponent<rr::Image>();
    panel.colour = UiPalette::kPanel;
    panel.cornerRadius = kPanelRadius;
    panel.outlineWidth = 8.0f;
    panel.outlineColour = UiPalette::kPanelEdge;
    DropShadow(panel, 24.0f, 12.0f);
    return panel;
}

rr::Button& UiKit::Button(rr::Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                          glm::vec4 colour, const std::string& caption) const {
    rr::Image& face = Rect(parent, name, position, size).GetGameObject().AddComponent<rr::Image>();
    face.colour = colour;
    face.cornerRadius = kButtonRadius;
    DropShadow(face, 12.0f, 8.0f);
    // Set after DropShadow, which writes the whole shadow colour and would put the palette's alpha
    // of 0.3 back.
    face.shadowColour.a = 0.25f;
    // The label keeps a margin of 10 on each side and its font follows the height: a 120 x 120
    // button gets a 100 x 100 label at size 51.6. SettingManager finds the label by the name
    // "Text".
    rr::Text& text =
        Label(face.GetTransform(), "Text", {0.0f, 0.0f}, size - glm::vec2(20.0f), caption, size.y * 0.43f);
    text.colour = UiPalette::kCaption;
    face.GetGameObject().AddComponent<PlaySoundOnClick>().sound = mClick;
    return face.GetGameObject().AddComponent<rr::Button>();
}

Icon& UiKit::IconImage(rr::Transform& parent, const std::string& name, glm::vec2 position, float size,
                       IconKind kind) const {
    Icon& icon = Rect(parent, name, position, glm::vec2(size)).GetGameObject().AddComponent<Icon>();
    icon.kind = kind;
    return icon;
}

rr::Button& UiKit::IconButton(rr::Transform& parent, const std::string& name, glm::vec2 position, float size,
                              glm::vec4 colour, IconKind icon, const std::string& caption) const {
    // The empty caption still creates the "Text" child; the icon is added beside it as a separate
    // child.
    rr::Button& button = Button(parent, name, position, glm::vec2(size), colour, "");
    button.GetComponent<rr::Image>()->outlineWidth = 6.0f;
    button.GetComponent<rr::Image>()->outlineColour = {1.0f, 1.0f, 1.0f, 0.9f};
    IconImage(button.GetTransform(), "Icon", {0.0f, 0.0f}, size * 0.58f, icon).colour = UiPalette::kCaption;
    if (!caption.empty()) {
        // The caption hangs just under the button: at size 150 its centre lies at -75 - 30 = -105,
        // and with a height of 56 its top is at -77, 2 units below the button's edge. It is 80
        // wider than the button, so a word longer than the icon has room.
        HudLabel(button.GetTransform(), "Caption", {0.0f, -size * 0.5f - 30.0f}, {size + 80.0f, 56.0f},
                 caption, 40.0f);
    }
    return button;
}

rr::Text& UiKit::HudLabel(rr::Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                          const std::string& text, float fontSize) const {
    rr::Text& label = Label(parent, name, position, size, text, fontSize);
    label.colour = UiPalette::kCaption;
    // The outline grows with the font, so small and large labels look alike: size 40 gets a width
    // of 3.2.
    label.outlineWidth = fontSize * 0.08f;
    label.outlineColour = UiPalette::kInk;
    return label;
}

CounterParts UiKit::Counter(rr::Transform& parent, const std::string& name, glm::vec2 position,
                            glm::vec2 size, const std::string& value) const {
    rr::Image& pill = Rect(parent, name, position, size).GetGameObject().AddComponent<rr::Image>();
    pill.colour = UiPalette::kCounter;
    // A radius of half the height rounds the ends into half circles.
    pill.cornerRadius = size.y * 0.5f;
    pill.raycastTarget = false;
    // The icon overlaps the pill's left end; the value fills the rest.
    const float iconRoom = size.y;
    // A 300 x 80 pill keeps 80 for the icon. The label is then 300 - 80 - 20 = 200 wide with its
    // centre moved right by 40, so it runs from -60 to 140 in a pill from -150 to 150, which
    // leaves 10 free at the right.
    rr::Text& label = Label(pill.GetTransform(), "Value", {iconRoom * 0.5f, 0.0f},
                            {size.x - iconRoom - 20.0f, size.y}, value, size.y * 0.55f);
    label.colour = UiPalette::kCaption;
    return {pill, label};
}

DialogParts UiKit::Dialog(rr::Transform& canvas, const std::string& name, glm::vec2 panelSize,
                          const std::string& title) const {
    rr::RectTransform& backdropRect = rr::RectTransform::Create(mScene, name, &canvas);
    backdropRect.Stretch();
    rr::Image& backdrop = backdropRect.GetGameObject().AddComponent<rr::Image>();
    backdrop.colour = UiPalette::kBackdrop;
    rr::Image& panel = Panel(backdrop.GetTransform(), "Panel", {0.0f, 0.0f}, panelSize);
    // The title's centre lies 110 below the panel's top: a panel 1400 high puts it at 590, and the
    // title spans 520 to 660.
    const float titleTop = panelSize.y * 0.5f - 110.0f;
    // One close button's width is taken off both sides, which keeps the title centred and clear of
    // the button: a panel 900 wide leaves 660.
    rr::Text& heading = Label(panel.GetTransform(), "Title", {0.0f, titleTop},
                              {panelSize.x - 2.0f * kCloseSize, 140.0f}, title, 84.0f);
    // The centre sits 42 inside the corner and the button reaches 60 from it, so it stands out 18
    // past the panel's edges.
    const glm::vec2 corner = panelSize * 0.5f - glm::vec2(kCloseSize * 0.35f);
    rr::Button& close =
        Button(panel.GetTransform(), "btnClose", corner, glm::vec2(kCloseSize), UiPalette::kRed, "X");
    // Half the side makes the button a circle, in place of the radius Button gave it.
    close.GetComponent<rr::Image>()->cornerRadius = kCloseSize * 0.5f;
    backdrop.GetGameObject().SetActive(false);
    return {backdrop.GetGameObject(), panel, heading, close};
}
