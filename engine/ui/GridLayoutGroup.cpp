/*
 * Places children row by row from their index alone and returns the height the rows take.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace rr {

float GridLayoutGroup::Place(const std::vector<RectTransform*>& children, float /*innerWidth*/) {
    const int perRow = std::max(columns, 1);
    const glm::vec2 pitch = cellSize + spacing;
    for (std::size_t index = 0; index < children.size(); ++index) {
        const auto column = static_cast<float>(static_cast<int>(index) % perRow);
        const auto row = static_cast<float>(static_cast<int>(index) / perRow);
        PlaceChild(*children[index], {column * pitch.x, row * pitch.y}, cellSize);
    }
    // Rounds up: 7 children in 3 columns make 3 rows. With cells 100 high and spacing 10, the
    // height is 3 * 110 - 10 = 320.
    const int rows = (static_cast<int>(children.size()) + perRow - 1) / perRow;
    return rows == 0 ? 0.0f : static_cast<float>(rows) * pitch.y - spacing.y;
}

} // namespace rr
