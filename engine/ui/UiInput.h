#pragma once

// Design note: which UI element takes a press.
//
// The pointer router asks the UI first (PointerRouter's uiPress hook). The
// answer is the topmost element under the point: canvases from the top of the
// stack down, and inside a canvas the reverse of the drawing order, so what is
// drawn last wins. Objects inactive in the hierarchy are skipped with their
// children. An element takes input if it has an enabled Graphic with
// raycastTarget (an Image, by default; a Text only when turned on) or
// an enabled Selectable. Transparent graphics count: an invisible full-screen
// image is the way to block the board and every button under it.
//
// The element's handler is the nearest Selectable on it or above it (a
// button's label passes the press to the button). The UI keeps the gesture
// whether or not there is a handler, or the handler is interactable: a
// disabled button swallows the press and stays silent. At the release, the
// element under the point is looked up again: the widget hears `over` only if
// it is still the handler there, so a click needs the release on the same
// button and nothing new on top of it.
//
// A gesture on a widget inside a ScrollView's content passes to the scroll
// view once the pointer has travelled past its drag threshold: the widget lets
// go without a click and the list scrolls (ScrollView.h).
//
// The gesture's widget is held through a Ref: a widget destroyed mid-gesture
// simply hears nothing more.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>

namespace rr {

class GameObject;
class PointerRouter;
class Selectable;

struct UiHit {
    GameObject* object = nullptr;  // the topmost element that takes input; nullptr: none
    Selectable* handler = nullptr; // the nearest enabled widget on or above it, if any
};

// Put one on the canvas object (or call Install once) to route presses to the
// UI; one per game, since disabling it uninstalls the hooks. Main thread only.
class UiInput final : public ComponentOf<UiInput> {
public:
    // Sets the router's UI hooks. Main thread; the hooks hold no pointers to
    // scene objects, so they stay safe after the UI is gone.
    static void Install(PointerRouter& router);
    // Clears the router's UI hooks; a widget held at that moment lets go without a click.
    static void Uninstall(PointerRouter& router);

    // The element a press at a screen point (pixels, bottom-left origin) would hit.
    static UiHit HitTest(glm::vec2 screen);

    // Install / Uninstall on PointerRouter::Current(); without one, a warning.
    void OnEnable() override;
    void OnDisable() override;

private:
    static bool Press(glm::vec2 screen);
    static void Move(glm::vec2 screen);
    static void Release(glm::vec2 screen);
    static void EndGesture();

    inline static Ref<Selectable> sPressed;
    inline static glm::vec2 sPressAt{0.0f};
};

} // namespace rr
