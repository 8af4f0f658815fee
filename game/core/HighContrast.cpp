/*
 * Recolours vertex colours for the high-contrast palette by giving a renderer a private, altered
 * copy of its mesh. Two paths meet in Replace: RecolourWorld walks a whole object tree and turns
 * colours grey, while RepaintCar finds one dominant colour on a single body and swaps only that.
 */
#include "game/core/HighContrast.h"

#include "engine/render/MeshRenderer.h"

#include <array>
#include <map>
#include <memory>
#include <tuple>

namespace HighContrast {
namespace {

// Light, far apart in lightness and in the hues every kind of colour
// blindness keeps (blue against yellow, light against dark).
constexpr std::array<glm::vec4, 6> kPaints{{
    {0.94f, 0.89f, 0.26f, 1.0f}, // yellow
    {0.34f, 0.71f, 0.91f, 1.0f}, // sky blue
    {0.98f, 0.98f, 0.98f, 1.0f}, // white
    {0.90f, 0.62f, 0.00f, 1.0f}, // orange
    {0.80f, 0.47f, 0.65f, 1.0f}, // reddish purple
    {0.00f, 0.62f, 0.45f, 1.0f}, // bluish green
}};

// The world's greys stay under the darkest paint's lightness.
constexpr float kDarkest = 0.06f;
constexpr float kLightest = 0.5f;

using ColourKey = std::tuple<int, int, int>;

// Rounds each channel to a 0-255 step so nearly equal floats count as one colour: 0.94 gives
// 240.2, cut to 240. Alpha is left out of the key.
ColourKey KeyOf(glm::vec4 colour) {
    return {static_cast<int>(colour.r * 255.0f + 0.5f), static_cast<int>(colour.g * 255.0f + 0.5f),
            static_cast<int>(colour.b * 255.0f + 0.5f)};
}

template <typename Recolour>
void Replace(rr::MeshRenderer& renderer, Recolour recolour) {
    if (!renderer.mesh) {
        return;
    }
    // Other renderers may share this mesh, so the edit goes into a copy and only this renderer is
    // pointed at it.
    auto copy = std::make_shared<rr::MeshData>(*renderer.mesh);
    for (rr::MeshVertex& vertex : copy->vertices) {
        vertex.colour = recolour(vertex.colour);
    }
    renderer.mesh = std::move(copy);
}

void RecolourTree(rr::GameObject& object) {
    if (auto* renderer = object.GetComponent<rr::MeshRenderer>()) {
        Replace(*renderer, WorldGrey);
        renderer->material.colour = WorldGrey(renderer->material.colour);
    }
    for (const auto& child : object.Children()) {
        RecolourTree(*child);
    }
}

} // namespace

glm::vec4 CarPaint(std::size_t index) {
    return kPaints[index % kPaints.size()];
}

// The weights sum to 1, so black maps to 0.06, white to 0.5 and mid grey 0.5 to 0.28. Lighter
// input gives lighter output, but a second pass shifts the greys again, so apply it once per
// colour.
glm::vec4 WorldGrey(glm::vec4 colour) {
    const float light = glm::dot(glm::vec3(colour), glm::vec3(0.2126f, 0.7152f, 0.0722f));
    const float grey = kDarkest + (kLightest - kDarkest) * light;
    return {grey, grey, grey, colour.a};
}

void RecolourWorld(rr::GameObject& root) {
    RecolourTree(root);
}

void RepaintCar(rr::GameObject& body, std::size_t index) {
    auto* renderer = body.GetComponent<rr::MeshRenderer>();
    if (renderer == nullptr || !renderer->mesh) {
        return;
    }
    // By area, so many small wheel and light faces do not outweigh the panels.
    const rr::MeshData& mesh = *renderer->mesh;
    std::map<ColourKey, float> uses;
    // Stopping at i + 2 ignores an incomplete last triangle. The cross product's length is twice
    // the area, which does not affect the comparison, and the whole triangle counts towards its
    // first vertex's colour.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const rr::MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position - a.position;
        const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position - a.position;
        uses[KeyOf(a.colour)] += glm::length(glm::cross(b, c));
    }
    if (uses.empty()) {
        return;
    }
    ColourKey paint = uses.begin()->first;
    float most = 0.0f;
    for (const auto& [key, count] : uses) {
        // Strictly greater, so a tie keeps the smaller key and the result does not depend on
        // triangle order.
        if (count > most) {
            paint = key;
            most = count;
        }
    }
    const glm::vec4 repaint = CarPaint(index);
    Replace(*renderer, [&](glm::vec4 colour) {
        return KeyOf(colour) == paint ? glm::vec4(glm::vec3(repaint), colour.a) : colour;
    });
}

} // namespace HighContrast
