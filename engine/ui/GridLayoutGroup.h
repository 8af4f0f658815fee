#pragma once

#include "engine/ui/LayoutGroup.h"

namespace rr {

// Fills rows of `columns` cells of cellSize, left to right and then top down
// (a shop grid), spacing apart; every child takes the cell's size. The width
// is the group's own: the cells start at the left padding.
class GridLayoutGroup final : public ComponentOf<GridLayoutGroup, LayoutGroup> {
public:
    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    int columns = 1; // at least one is used

protected:
    float Place(const std::vector<RectTransform*>& children, float innerWidth) override;
};

} // namespace rr
