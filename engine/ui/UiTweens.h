#pragma once

#include "engine/tween/TweenHandle.h"

#include <glm/glm.hpp>

namespace rr {

class Graphic;
class RectTransform;
class Slider;

// Tweens of UI values, on TweenManager::Current() like those of Tweens.h. Each
// has the component as target: Tweens::Kill(image) stops its fades, and the
// tween dies with the component. Start values are read at the first update.
namespace UiTweens {

// The opacity (colour alpha) of any Graphic.
TweenHandle Fade(Graphic& graphic, float to, float duration);
// A slider's value, through SetValue, so its listeners hear each step.
TweenHandle SliderValue(Slider& slider, float to, float duration);
// A rect's anchoredPosition, laid out at every step so its Transform follows at once.
TweenHandle AnchorPos(RectTransform& rect, glm::vec2 to, float duration);

} // namespace UiTweens
} // namespace rr
