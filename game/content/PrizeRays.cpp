#include "game/content/PrizeRays.h"

#include "engine/render/MeshLibrary.h"
#include "engine/render/ModelBuilder.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace PrizeRays {

rr::MeshData Build(int rays, glm::vec4 colour) {
    // One wedge along +x, a third of its share of the turn wide.
    const float half = glm::pi<float>() / static_cast<float>(rays) / 3.0f;
    const std::array<glm::vec2, 3> wedge = {glm::vec2{0.0f, 0.0f}, glm::vec2{std::cos(half), -std::sin(half)},
                                            glm::vec2{std::cos(half), std::sin(half)}};
    const rr::MeshData part = rr::MeshLibrary::Extrude(wedge, 0.01f, colour);
    rr::ModelBuilder burst;
    for (int ray = 0; ray < rays; ++ray) {
        const float degrees = 360.0f * static_cast<float>(ray) / static_cast<float>(rays);
        burst.Add(part, rr::PartPose{.eulerDegrees = {0.0f, degrees, 0.0f}});
    }
    // Extrude builds in x-z; a quarter turn about x stands the fan in x-y.
    return rr::ModelBuilder::Placed(burst.Build(), {.eulerDegrees = {-90.0f, 0.0f, 0.0f}});
}

} // namespace PrizeRays
