/*
 * Two inline helpers for mesh tests: one records gtest failures for indices that are missing, out
 * of range or wound against the vertex normals, the other searches the vertices for an exactly
 * equal colour.
 */
#pragma once

#include "engine/render/MeshData.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace rr {

// Every index in range and every triangle facing the way its normals say.
inline void ExpectSound(const MeshData& mesh, const std::string& name) {
    ASSERT_FALSE(mesh.indices.empty()) << name;
    ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
    int wrong = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        ASSERT_LT(std::max({mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]}), mesh.vertices.size())
            << name;
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // A zero-area triangle gives a zero cross product and so counts as wrong too. Summing the
        // three normals lets a smoothed corner lean without failing the triangle.
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0.0f) {
            ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << name;
}

inline bool HasColour(const MeshData& mesh, glm::vec4 colour) {
    return std::any_of(mesh.vertices.begin(), mesh.vertices.end(),
                       [&](const MeshVertex& vertex) { return vertex.colour == colour; });
}

} // namespace rr
