/*
 * Turns the router's press, move and release into calls on one Selectable at a time. Press
 * hit-tests the canvases and keeps the handler and the press point in static state; Move and
 * Release act on that held widget, not on whatever is now under the pointer, and hit-test again
 * only to tell it whether the pointer is still over it. Installing or uninstalling the hooks ends
 * a held gesture first.
 */
#include "engine/ui/UiInput.h"

#include "engine/base/Log.h"
#include "engine/input/PointerRouter.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace rr {
namespace {

bool TakesInput(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (!component->IsActiveAndEnabled()) {
            continue;
        }
        // A Graphic with raycastTarget off does not end the search: an enabled Selectable beside
        // it still makes the object take input.
        if (const auto* graphic = dynamic_cast<const Graphic*>(component.get())) {
            if (graphic->raycastTarget) {
                return true;
            }
        } else if (dynamic_cast<const Selectable*>(component.get()) != nullptr) {
            return true;
        }
    }
    return false;
}

Selectable* HandlerOf(GameObject& object) {
    for (GameObject* at = &object; at != nullptr; at = at->Parent()) {
        for (const auto& component : at->Components()) {
            auto* selectable = dynamic_cast<Selectable*>(component.get());
            if (selectable != nullptr && selectable->IsActiveAndEnabled()) {
                return selectable;
            }
        }
        // The canvas object's own components were checked just above, so a Selectable on it can be
        // the handler, but one higher up cannot.
        if (at->GetComponent<Canvas>() != nullptr) {
            break;
        }
    }
    return nullptr;
}

} // namespace

void UiInput::EndGesture() {
    // Hooks changing under a held gesture: the widget lets go without a click.
    if (Selectable* pressed = sPressed.Get()) {
        pressed->OnUiRelease(glm::vec2(0.0f), false);
    }
    sPressed.Reset();
}

void UiInput::Install(PointerRouter& router) {
    EndGesture();
    router.uiPress = &UiInput::Press;
    router.uiMove = &UiInput::Move;
    router.uiRelease = &UiInput::Release;
}

void UiInput::Uninstall(PointerRouter& router) {
    EndGesture();
    router.uiPress = nullptr;
    router.uiMove = nullptr;
    router.uiRelease = nullptr;
}

void UiInput::OnEnable() {
    if (PointerRouter* router = PointerRouter::Current()) {
        Install(*router);
    } else {
        Log::Warning("UiInput on '" + GetGameObject().Path() +
                     "': no pointer router is running; UI takes no input");
    }
}

void UiInput::OnDisable() {
    if (PointerRouter* router = PointerRouter::Current()) {
        Uninstall(*router);
    }
}

UiHit UiInput::HitTest(glm::vec2 screen) {
    std::vector<Canvas*> stack = Canvas::Stack();
    std::vector<UiElement> elements;
    for (auto canvas = stack.rbegin(); canvas != stack.rend(); ++canvas) {
        elements.clear();
        (*canvas)->Walk([&elements](const UiElement& element) { elements.push_back(element); });
        for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
            // A clipped element takes no press outside its clipRect, even where its hitRect covers
            // the point.
            const bool visible = !element->clipped || element->clipRect.Contains(screen);
            if (visible && element->hitRect.Contains(screen) && TakesInput(*element->object)) {
                return {element->object, HandlerOf(*element->object)};
            }
        }
    }
    return {};
}

bool UiInput::Press(glm::vec2 screen) {
    const UiHit hit = HitTest(screen);
    // Assigned even when nothing was hit, which drops a widget still held from an earlier press.
    sPressed = hit.handler;
    sPressAt = screen;
    if (hit.object == nullptr) {
        return false;
    }
    if (hit.handler != nullptr) {
        hit.handler->OnUiPress(screen);
    }
    return true;
}

void UiInput::Move(glm::vec2 screen) {
    Selectable* pressed = sPressed.Get();
    if (pressed == nullptr) {
        return;
    }
    // On a claim the widget is released first, then the scroll view is pressed at the original
    // point and dragged to the current one: pressed at y 100 and now at y 120, it hears 100 and
    // then 120.
    if (ScrollView* scroll = ScrollView::ClaimingDrag(*pressed, sPressAt, screen)) {
        pressed->OnUiRelease(screen, false);
        scroll->OnUiPress(sPressAt);
        sPressed = scroll;
        pressed = scroll;
    }
    const bool over = HitTest(screen).handler == pressed;
    pressed->OnUiDrag(screen, over);
}

void UiInput::Release(glm::vec2 screen) {
    Selectable* pressed = sPressed.Get();
    // Cleared before the widget is told, so a listener that disables UiInput, and so reaches
    // EndGesture, cannot release the same widget twice.
    sPressed.Reset();
    if (pressed == nullptr) {
        return;
    }
    const bool over = HitTest(screen).handler == pressed;
    pressed->OnUiRelease(screen, over);
}

} // namespace rr
