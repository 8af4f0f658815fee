/*
 * Stacks children by a running y and returns the height they take up.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/ui/RectTransform.h"

namespace rr {

float VerticalLayoutGroup::Place(const std::vector<RectTransform*>& children, float innerWidth) {
    float y = 0.0f;
    for (RectTransform* child : children) {
        const glm::vec2 own = child->Size();
        // Heights 30 and 20 with spacing 5 land at 0 and 35 and return 55.
        if (y > 0.0f) {
            y += spacing;
        }
        PlaceChild(*child, {0.0f, y}, {stretchWidth ? innerWidth : own.x, own.y});
        y += own.y;
    }
    return y;
}

} // namespace rr
