/*
 * Builds tweens from a getter and a setter on one component, which is also passed as the tween's
 * target. The lambdas run long after these functions return, so they hold a plain pointer to the
 * component and rely on the tween ending with it.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace rr::UiTweens {

TweenHandle Fade(Graphic& graphic, float to, float duration) {
    Graphic* target = &graphic;
    return Tweens::Float(
        graphic, [target] { return target->Opacity(); }, [target](float value) { target->SetOpacity(value); },
        to, duration);
}

TweenHandle SliderValue(Slider& slider, float to, float duration) {
    Slider* target = &slider;
    return Tweens::Float(
        slider, [target] { return target->Value(); }, [target](float value) { target->SetValue(value); }, to,
        duration);
}

TweenHandle AnchorPos(RectTransform& rect, glm::vec2 to, float duration) {
    RectTransform* target = &rect;
    return Tweens::To<glm::vec2>(
        rect,
        [target] {
            target->Rect(); // a Transform move since the last layout counts
            return target->anchoredPosition;
        },
        [target](glm::vec2 value) {
            // Rect() must come after the write: it lays the new position out, so the Transform
            // follows in the same step.
            target->anchoredPosition = value;
            target->Rect();
        },
        to, duration);
}

} // namespace rr::UiTweens
