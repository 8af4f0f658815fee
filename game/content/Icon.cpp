/*
 * Draws the chosen icon into its element's rectangle, skipping fully transparent tints.
 */
#include "game/content/Icon.h"

void Icon::Populate(rr::QuadBatch& batch, const rr::UiElement& element) {
    const glm::vec4 tint = DrawColour();
    if (tint.a > 0.0f) {
        GameIcons::Of(kind).Draw(element.screenRect, tint, batch);
    }
}
