#pragma once

#include "engine/scene/Component.h"

namespace rr {

// Clips this object's descendants to its rect on screen: what lies outside is
// neither drawn nor hit, and a descendant wholly outside draws nothing at all
// (a scroll view's viewport). The object itself is not clipped, so its own
// shadow still shows. Nested masks clip to their intersection. Needs a
// RectTransform on the same object; takes effect while enabled.
class RectMask final : public ComponentOf<RectMask> {};

} // namespace rr
