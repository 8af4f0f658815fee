#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace rr {

// One corner of a triangle as the renderer uploads it.
struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal; // unit length, pointing out of the surface
    glm::vec4 colour; // RGBA in [0, 1], multiplied by the material's colour
    glm::vec2 uv;
};

// Triangles in plain CPU memory: built headless, drawn by the renderer.
//
// Winding: the engine's frame is left-handed (+x right, +y up, +z forward), and
// a triangle's front face is the one from which its corners appear clockwise.
// In coordinates that is cross(b - a, c - a) pointing along the outward normal.
// The renderer culls with glFrontFace(GL_CW) to match; every shape of
// MeshLibrary and every Append keeps this rule.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices; // three per triangle, each < vertices.size()

    // Adds other's triangles, positions moved by transform, normals by its
    // inverse-transpose (renormalised), colours multiplied by tint. A mirroring
    // transform (negative determinant) reverses the winding so front faces stay
    // front. other may be *this.
    void Append(const MeshData& other, const glm::mat4& transform, glm::vec4 tint = {1, 1, 1, 1});

    struct Box {
        glm::vec3 min, max;
    };
    // Axis-aligned bounds of the vertices; both corners zero for an empty mesh.
    Box Bounds() const;

    std::size_t TriangleCount() const { return indices.size() / 3; }
};

} // namespace rr
