/*
 * Queues the objects below the component as one model entry in the quad batch, unless its colour
 * is fully transparent.
 */
#include "engine/ui/UiModel.h"

namespace rr {

void UiModel::Populate(QuadBatch& batch, const UiElement& element) {
    const glm::vec4 colour = DrawColour();
    if (colour.a <= 0.0f) {
        return;
    }
    // The quad count marks the model's place in the drawing order: with 5 quads queued, it follows
    // quads 0 to 4.
    batch.models.push_back({.at = batch.quads.size(),
                            .root = &GetGameObject(),
                            .min = element.screenRect.min,
                            .max = element.screenRect.max,
                            .zScale = element.canvasScale,
                            .fieldOfView = fieldOfView,
                            .lightDirection = lightDirection,
                            .colour = colour});
}

} // namespace rr
