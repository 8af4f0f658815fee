#pragma once

#include "engine/ui/LayoutGroup.h"

namespace rr {

// Stacks the children from the top down, spacing apart, each at its own
// height; with stretchWidth each fills the width inside the padding,
// otherwise it keeps its width against the left padding (a challenge list).
class VerticalLayoutGroup final : public ComponentOf<VerticalLayoutGroup, LayoutGroup> {
public:
    float spacing = 0.0f;
    bool stretchWidth = true;

protected:
    float Place(const std::vector<RectTransform*>& children, float innerWidth) override;
};

} // namespace rr
