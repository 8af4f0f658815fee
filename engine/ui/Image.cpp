/*
 * Adds one quad to the batch for a plain or textured rectangle, scaling its canvas-unit lengths to
 * pixels, and can resize the RectTransform to match the sprite's texture.
 */
#include "engine/ui/Image.h"

#include "engine/base/Log.h"
#include "engine/render/TextureRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace rr {

void Image::SetNativeSize() {
    const Texture* texture = TextureRegistry::Get(sprite);
    if (texture == nullptr) {
        Log::Warning("Image::SetNativeSize: '" + GetGameObject().Path() +
                     "' has no sprite to take a size from");
        return;
    }
    RectTransform* rect = GetComponent<RectTransform>();
    if (rect == nullptr) {
        Log::Warning("Image::SetNativeSize: '" + GetGameObject().Path() + "' has no RectTransform");
        return;
    }
    const glm::vec2 pixels(static_cast<float>(texture->width), static_cast<float>(texture->height));
    // abs keeps the size positive when uvMin and uvMax are swapped: a 256-pixel-wide texture with
    // u from 0.75 to 0.25 gives 128 units.
    rect->SetSize(pixels * glm::abs(uvMax - uvMin));
}

void Image::Populate(QuadBatch& batch, const UiElement& element) {
    const glm::vec4 body = DrawColour();
    // Opacity fades the whole image, outline and shadow included.
    if (body.a <= 0.0f) {
        return;
    }
    const float toPixels = element.pixelsPerUnit.y;
    Quad quad;
    quad.min = element.screenRect.min;
    quad.max = element.screenRect.max;
    quad.colour = body;
    quad.cornerRadius = cornerRadius * toPixels;
    quad.outlineWidth = outlineWidth * toPixels;
    // The outline takes the widget tint's rgb but the body's alpha, so it fades with the fill: an
    // outline alpha of 0.5 on a body at 0.5 gives 0.25.
    quad.outlineColour = outlineColour * glm::vec4(glm::vec3(WidgetTint()), body.a);
    quad.shadowSize = shadowSize * toPixels;
    quad.shadowColour = shadowColour * glm::vec4(1.0f, 1.0f, 1.0f, body.a);
    quad.shadowOffset = shadowOffset * toPixels;
    quad.texture = sprite;
    quad.uvMin = uvMin;
    quad.uvMax = uvMax;
    batch.quads.push_back(quad);
}

} // namespace rr
