#include "engine/render/MeshData.h"

#include <algorithm>
#include <utility>

namespace rr {
namespace {

// Room for `extra` more elements, at least doubling when it must grow: a
// model appended part by part then copies its mesh a logarithmic number of
// times instead of once per part.
template <class T>
void ReserveGrowing(std::vector<T>& items, std::size_t extra) {
    const std::size_t needed = items.size() + extra;
    if (needed > items.capacity()) {
        items.reserve(std::max(needed, 2 * items.capacity()));
    }
}

} // namespace

void MeshData::Append(const MeshData& other, const glm::mat4& transform, glm::vec4 tint) {
    // Appending a mesh to itself: work from a copy, since growing the vectors
    // would move the elements being read.
    if (&other == this) {
        const MeshData copy = other;
        Append(copy, transform, tint);
        return;
    }
    const std::vector<MeshVertex>& sourceVertices = other.vertices;
    const std::vector<std::uint32_t>& sourceIndices = other.indices;

    const glm::mat3 linear(transform);
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    const bool mirrored = glm::determinant(linear) < 0.0f;
    const auto base = static_cast<std::uint32_t>(vertices.size());

    ReserveGrowing(vertices, sourceVertices.size());
    for (const MeshVertex& vertex : sourceVertices) {
        MeshVertex moved = vertex;
        moved.position = glm::vec3(transform * glm::vec4(vertex.position, 1.0f));
        const glm::vec3 normal = normalMatrix * vertex.normal;
        const float length = glm::length(normal);
        moved.normal = length > 0.0f ? normal / length : vertex.normal;
        moved.colour = vertex.colour * tint;
        vertices.push_back(moved);
    }

    ReserveGrowing(indices, sourceIndices.size());
    for (std::size_t i = 0; i + 2 < sourceIndices.size(); i += 3) {
        std::uint32_t a = sourceIndices[i] + base;
        std::uint32_t b = sourceIndices[i + 1] + base;
        std::uint32_t c = sourceIndices[i + 2] + base;
        if (mirrored) {
            std::swap(b, c);
        }
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
}

MeshData::Box MeshData::Bounds() const {
    if (vertices.empty()) {
        return {glm::vec3(0.0f), glm::vec3(0.0f)};
    }
    Box box{vertices.front().position, vertices.front().position};
    for (const MeshVertex& vertex : vertices) {
        box.min = glm::min(box.min, vertex.position);
        box.max = glm::max(box.max, vertex.position);
    }
    return box;
}

} // namespace rr
