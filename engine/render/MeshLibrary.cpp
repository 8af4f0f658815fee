#include "engine/render/MeshLibrary.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <numeric>

namespace rr::MeshLibrary {
namespace {

constexpr float kPi = glm::pi<float>();
constexpr float kTwoPi = glm::two_pi<float>();

MeshVertex Vertex(glm::vec3 position, glm::vec3 normal, glm::vec4 colour, glm::vec2 uv) {
    return MeshVertex{position, normal, colour, uv};
}

// Triangles that collapse to a line or a point (at poles, tips and fully
// rounded bevels) are left out rather than drawn as slivers.
void AddTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3 pa = mesh.vertices[a].position;
    const glm::vec3 ab = mesh.vertices[b].position - pa;
    const glm::vec3 ac = mesh.vertices[c].position - pa;
    const glm::vec3 bc = ac - ab;
    const float longest = std::max({glm::dot(ab, ab), glm::dot(ac, ac), glm::dot(bc, bc)});
    if (glm::length(glm::cross(ab, ac)) <= 1e-5f * longest) {
        return;
    }
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A (columns + 1) x (rows + 1) lattice of vertexAt(i, j) and its quads. The
// direction of growing i crossed with that of growing j must point out of the
// surface: then (i, j) (i+1, j) (i, j+1) is a front face under MeshData's rule.
template <class VertexAt>
void AddGrid(MeshData& mesh, int columns, int rows, const VertexAt& vertexAt) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= columns; ++i) {
            mesh.vertices.push_back(vertexAt(i, j));
        }
    }
    const auto stride = static_cast<std::uint32_t>(columns + 1);
    const auto at = [&](int i, int j) {
        return base + static_cast<std::uint32_t>(j) * stride + static_cast<std::uint32_t>(i);
    };
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            AddTriangle(mesh, at(i, j), at(i + 1, j), at(i, j + 1));
            AddTriangle(mesh, at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
}

// Angle i of n around y, exact at the seam so the last column meets the first.
glm::vec2 AroundY(int i, int n) {
    if (i % n == 0) {
        return {0.0f, 1.0f};
    }
    const float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(n);
    return {std::sin(angle), std::cos(angle)}; // (x, z): angle 0 faces +z, a quarter turn faces +x
}

// A flat disc at height y facing up (+y) or down.
void AddDisc(MeshData& mesh, float y, float radius, int segments, bool up, glm::vec4 colour) {
    const glm::vec3 normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
    const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back(Vertex({0.0f, y, 0.0f}, normal, colour, {0.5f, 0.5f}));
    for (int i = 0; i < segments; ++i) {
        const glm::vec2 around = AroundY(i, segments);
        mesh.vertices.push_back(Vertex({radius * around.x, y, radius * around.y}, normal, colour,
                                       glm::vec2(0.5f) + 0.5f * around));
    }
    for (int i = 0; i < segments; ++i) {
        const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(i);
        const std::uint32_t b = centre + 1 + static_cast<std::uint32_t>((i + 1) % segments);
        // Seen from above, growing angles run clockwise (+z towards +x).
        if (up) {
            AddTriangle(mesh, centre, a, b);
        } else {
            AddTriangle(mesh, centre, b, a);
        }
    }
}

// Unit direction at ring `ring` of `rings` from the bottom pole (-y) to the
// top, exact at the poles so their vertices coincide.
glm::vec3 SphereDirection(glm::vec2 around, int ring, int rings) {
    float sinPolar = 0.0f;
    float cosPolar = ring == 0 ? 1.0f : -1.0f;
    if (ring > 0 && ring < rings) {
        const float polar = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        sinPolar = std::sin(polar);
        cosPolar = std::cos(polar);
    }
    return {sinPolar * around.x, -cosPolar, sinPolar * around.y};
}

// Grid coordinates across one face of a bevelled box, from -half to +half:
// the flat middle is one span, and each rounded strip is split so that the
// normals it produces turn by equal angles (the tangent spacing below).
std::vector<float> BevelCoordinates(float half, float radius, int steps) {
    if (radius <= 0.0f) {
        return {-half, half};
    }
    const float inner = half - radius;
    std::vector<float> coordinates;
    for (int k = steps; k >= 0; --k) {
        coordinates.push_back(-(inner + radius * std::tan(0.25f * kPi * static_cast<float>(k) / steps)));
    }
    // A fully rounded axis has no flat middle: do not repeat the centre line.
    const int first = inner > 1e-6f * half ? 0 : 1;
    for (int k = first; k <= steps; ++k) {
        coordinates.push_back(inner + radius * std::tan(0.25f * kPi * static_cast<float>(k) / steps));
    }
    coordinates.front() = -half;
    coordinates.back() = half;
    return coordinates;
}

float SignedArea(std::span<const glm::vec2> polygon) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 a = polygon[i];
        const glm::vec2 b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5f * twice;
}

// Twice the signed area of (o, a, b), positive when it turns counter-clockwise
// in (x, z) read as a page with x right and z up.
float Turn(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

} // namespace

MeshData BevelledBox(glm::vec3 size, float bevelRadius, int segments, glm::vec4 colour) {
    assert(size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f &&
           "MeshLibrary::BevelledBox needs a size >= 0");
    assert(bevelRadius >= 0.0f && "MeshLibrary::BevelledBox needs a bevel radius >= 0");
    const glm::vec3 half = 0.5f * size;
    const float radius = std::clamp(bevelRadius, 0.0f, std::min({half.x, half.y, half.z}));
    const int steps = std::max(1, (segments + 1) / 2); // each face carries half of every rounded edge
    const glm::vec3 inner = half - glm::vec3(radius);

    struct Face {
        int normal, along, across; // axes; cross(along, across) == normal direction
        float sign;
    };
    static constexpr Face kFaces[] = {{0, 1, 2, 1.0f},  {0, 2, 1, -1.0f}, {1, 2, 0, 1.0f},
                                      {1, 0, 2, -1.0f}, {2, 0, 1, 1.0f},  {2, 1, 0, -1.0f}};
    MeshData mesh;
    for (const Face& face : kFaces) {
        const std::vector<float> along = BevelCoordinates(half[face.along], radius, steps);
        const std::vector<float> across = BevelCoordinates(half[face.across], radius, steps);
        const int columns = static_cast<int>(along.size()) - 1;
        const int rows = static_cast<int>(across.size()) - 1;
        AddGrid(mesh, columns, rows, [&](int i, int j) {
            glm::vec3 onBox(0.0f);
            onBox[face.normal] = face.sign * half[face.normal];
            onBox[face.along] = along[static_cast<std::size_t>(i)];
            onBox[face.across] = across[static_cast<std::size_t>(j)];
            // The rounded box is the inner box grown by a sphere of the bevel
            // radius: push each lattice point out from its nearest inner point.
            const glm::vec3 core = glm::clamp(onBox, -inner, inner);
            const glm::vec3 out = onBox - core;
            const float length = glm::length(out);
            glm::vec3 normal(0.0f);
            normal[face.normal] = face.sign;
            glm::vec3 position = onBox;
            if (length > 0.0f) {
                normal = out / length;
                position = core + normal * radius;
            }
            const glm::vec2 uv(size[face.along] > 0.0f ? onBox[face.along] / size[face.along] + 0.5f : 0.5f,
                               size[face.across] > 0.0f ? onBox[face.across] / size[face.across] + 0.5f
                                                        : 0.5f);
            return Vertex(position, normal, colour, uv);
        });
    }
    return mesh;
}

MeshData Box(glm::vec3 size, glm::vec4 colour) {
    return BevelledBox(size, 0.0f, 1, colour);
}

MeshData Cylinder(float radius, float height, int segments, bool caps, glm::vec4 colour) {
    assert(radius >= 0.0f && height >= 0.0f && "MeshLibrary::Cylinder needs radius and height >= 0");
    segments = std::max(3, segments);
    const float half = 0.5f * height;
    MeshData mesh;
    AddGrid(mesh, segments, 1, [&](int i, int j) {
        const glm::vec2 around = AroundY(i, segments);
        const glm::vec3 normal(around.x, 0.0f, around.y);
        return Vertex({radius * around.x, j == 0 ? -half : half, radius * around.y}, normal, colour,
                      {static_cast<float>(i) / static_cast<float>(segments), static_cast<float>(j)});
    });
    if (caps) {
        AddDisc(mesh, half, radius, segments, true, colour);
        AddDisc(mesh, -half, radius, segments, false, colour);
    }
    return mesh;
}

MeshData Cone(float radius, float height, int segments, bool cap, glm::vec4 colour) {
    assert(radius >= 0.0f && height >= 0.0f && "MeshLibrary::Cone needs radius and height >= 0");
    segments = std::max(3, segments);
    const float half = 0.5f * height;
    const auto slopeNormal = [&](glm::vec2 around) {
        const glm::vec3 normal(height * around.x, radius, height * around.y);
        const float length = glm::length(normal);
        return length > 0.0f ? normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
    };
    MeshData mesh;
    AddGrid(mesh, segments, 1, [&](int i, int j) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        if (j == 1) {
            // One tip vertex per side, with the normal of that side's middle,
            // so the tip shades smoothly instead of pinching to one normal.
            const float middle = kTwoPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
            return Vertex({0.0f, half, 0.0f}, slopeNormal({std::sin(middle), std::cos(middle)}), colour,
                          {u, 1.0f});
        }
        const glm::vec2 around = AroundY(i, segments);
        return Vertex({radius * around.x, -half, radius * around.y}, slopeNormal(around), colour, {u, 0.0f});
    });
    if (cap) {
        AddDisc(mesh, -half, radius, segments, false, colour);
    }
    return mesh;
}

MeshData Sphere(float radius, int segments, int rings, glm::vec4 colour) {
    assert(radius >= 0.0f && "MeshLibrary::Sphere needs a radius >= 0");
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    MeshData mesh;
    AddGrid(mesh, segments, rings, [&](int i, int j) {
        const glm::vec3 normal = SphereDirection(AroundY(i, segments), j, rings);
        return Vertex(radius * normal, normal, colour,
                      {static_cast<float>(i) / static_cast<float>(segments),
                       static_cast<float>(j) / static_cast<float>(rings)});
    });
    return mesh;
}

MeshData Capsule(float radius, float height, int segments, int hemisphereRings, glm::vec4 colour) {
    assert(radius >= 0.0f && height >= 0.0f && "MeshLibrary::Capsule needs radius and height >= 0");
    segments = std::max(3, segments);
    hemisphereRings = std::max(1, hemisphereRings);
    const float total = std::max(height, 2.0f * radius);
    const float shaft = 0.5f * (total - 2.0f * radius); // half the straight part
    const int rings = 2 * hemisphereRings;
    MeshData mesh;
    // Rows 0..H are the lower hemisphere, H+1..2H+1 the upper one; the quad
    // row between the two equators is the straight shaft.
    AddGrid(mesh, segments, rings + 1, [&](int i, int j) {
        const bool upper = j > hemisphereRings;
        const int ring = upper ? j - 1 : j;
        const glm::vec3 normal = SphereDirection(AroundY(i, segments), ring, rings);
        const glm::vec3 position = radius * normal + glm::vec3(0.0f, upper ? shaft : -shaft, 0.0f);
        const float v = total > 0.0f ? position.y / total + 0.5f : 0.5f;
        return Vertex(position, normal, colour, {static_cast<float>(i) / static_cast<float>(segments), v});
    });
    return mesh;
}

std::vector<glm::vec2> RoundedRectangleOutline(glm::vec2 size, float cornerRadius, int cornerSegments) {
    assert(size.x >= 0.0f && size.y >= 0.0f && "MeshLibrary::RoundedRectangleOutline needs a size >= 0");
    cornerSegments = std::max(1, cornerSegments);
    const glm::vec2 half = 0.5f * size;
    const float radius = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
    const glm::vec2 inner = half - glm::vec2(radius);
    // Corner centres clockwise from the top right; each arc sweeps a quarter
    // turn on from where the previous one ended.
    const glm::vec2 centres[] = {
        {inner.x, inner.y}, {inner.x, -inner.y}, {-inner.x, -inner.y}, {-inner.x, inner.y}};
    std::vector<glm::vec2> outline;
    for (int corner = 0; corner < 4; ++corner) {
        for (int k = 0; k <= cornerSegments; ++k) {
            const float angle =
                0.5f * kPi *
                (static_cast<float>(corner) + static_cast<float>(k) / static_cast<float>(cornerSegments));
            const glm::vec2 point = centres[corner] + radius * glm::vec2(std::sin(angle), std::cos(angle));
            if (outline.empty() || glm::distance(point, outline.back()) > 1e-6f) {
                outline.push_back(point);
            }
        }
    }
    if (outline.size() > 1 && glm::distance(outline.front(), outline.back()) <= 1e-6f) {
        outline.pop_back();
    }
    return outline;
}

MeshData RoundedSlab(glm::vec2 size, float cornerRadius, float thickness, int cornerSegments,
                     glm::vec4 colour) {
    cornerSegments = std::max(1, cornerSegments);
    const std::vector<glm::vec2> outline = RoundedRectangleOutline(size, cornerRadius, cornerSegments);
    // Smooth along the arcs however coarse they are; the corners of a square
    // slab (radius 0) turn by 90 degrees and stay sharp.
    const float smooth = std::min(89.0f, 90.0f / static_cast<float>(cornerSegments) + 1.0f);
    return Extrude(outline, thickness, colour, smooth);
}

std::vector<std::uint32_t> Triangulate(std::span<const glm::vec2> polygon) {
    std::vector<std::uint32_t> triangles;
    if (polygon.size() < 3) {
        return triangles;
    }
    const float area = SignedArea(polygon);
    if (area == 0.0f) {
        return triangles;
    }
    const float orientation = area > 0.0f ? 1.0f : -1.0f;
    glm::vec2 low = polygon.front();
    glm::vec2 high = polygon.front();
    for (const glm::vec2& point : polygon) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    const glm::vec2 extent = high - low;
    const float epsilon = 1e-7f * std::max(extent.x, extent.y) * std::max(extent.x, extent.y);

    std::vector<std::uint32_t> ring(polygon.size());
    std::iota(ring.begin(), ring.end(), 0u);
    std::size_t at = 0;
    std::size_t misses = 0; // corners tried since the last one was cut
    while (ring.size() > 3) {
        const std::size_t count = ring.size();
        at %= count;
        const auto turnAt = [&](std::size_t k) {
            return orientation * Turn(polygon[ring[(k + count - 1) % count]], polygon[ring[k]],
                                      polygon[ring[(k + 1) % count]]);
        };
        if (misses >= count) {
            // No ear left but straight corners: drop one (it adds no area) and go on.
            std::size_t straight = 0;
            while (straight < count && std::abs(turnAt(straight)) > epsilon) {
                ++straight;
            }
            if (straight == count) {
                Log::Warning("MeshLibrary::Triangulate: outline crosses itself; cap left incomplete");
                return triangles;
            }
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(straight));
            misses = 0;
            continue;
        }
        const std::uint32_t previous = ring[(at + count - 1) % count];
        const std::uint32_t current = ring[at];
        const std::uint32_t next = ring[(at + 1) % count];
        const glm::vec2 a = polygon[previous];
        const glm::vec2 b = polygon[current];
        const glm::vec2 c = polygon[next];
        // Straight corners are kept while real ears remain, so that they end
        // up in some triangle and the cap shares every wall vertex.
        bool ear = turnAt(at) > epsilon;
        for (std::size_t k = 0; ear && k < count; ++k) {
            const std::uint32_t other = ring[k];
            if (other == previous || other == current || other == next) {
                continue;
            }
            const glm::vec2 p = polygon[other];
            if (p == a || p == b || p == c) {
                continue;
            }
            if (orientation * Turn(a, b, p) >= 0.0f && orientation * Turn(b, c, p) >= 0.0f &&
                orientation * Turn(c, a, p) >= 0.0f) {
                ear = false;
            }
        }
        if (!ear) {
            ++at;
            ++misses;
            continue;
        }
        triangles.insert(triangles.end(), {previous, current, next});
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(at));
        misses = 0;
    }
    if (ring.size() == 3 &&
        orientation * Turn(polygon[ring[0]], polygon[ring[1]], polygon[ring[2]]) > epsilon) {
        triangles.insert(triangles.end(), {ring[0], ring[1], ring[2]});
    }
    return triangles;
}

MeshData Extrude(std::span<const glm::vec2> outline, float height, glm::vec4 colour,
                 float smoothAngleDegrees) {
    assert(height >= 0.0f && "MeshLibrary::Extrude needs a height >= 0");
    std::vector<glm::vec2> points;
    for (const glm::vec2& point : outline) {
        if (points.empty() || glm::distance(point, points.back()) > 1e-6f) {
            points.push_back(point);
        }
    }
    while (points.size() > 1 && glm::distance(points.front(), points.back()) <= 1e-6f) {
        points.pop_back();
    }
    const float area = points.size() >= 3 ? SignedArea(points) : 0.0f;
    if (area == 0.0f) {
        Log::Warning("MeshLibrary::Extrude: outline encloses no area; nothing built");
        return {};
    }
    // Work clockwise seen from above: the top cap's triangles then face +y and
    // each wall's outward side is to the left of its direction of travel.
    if (area > 0.0f) {
        std::reverse(points.begin(), points.end());
    }
    const std::size_t count = points.size();
    const float half = 0.5f * height;
    glm::vec2 low = points.front();
    glm::vec2 high = points.front();
    for (const glm::vec2& point : points) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    const glm::vec2 extent = glm::max(high - low, glm::vec2(1e-6f));

    MeshData mesh;
    const std::vector<std::uint32_t> cap = Triangulate(points);
    for (const float side : {1.0f, -1.0f}) {
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (const glm::vec2& point : points) {
            mesh.vertices.push_back(
                Vertex({point.x, side * half, point.y}, {0.0f, side, 0.0f}, colour, (point - low) / extent));
        }
        for (std::size_t i = 0; i + 2 < cap.size(); i += 3) {
            if (side > 0.0f) {
                AddTriangle(mesh, base + cap[i], base + cap[i + 1], base + cap[i + 2]);
            } else {
                AddTriangle(mesh, base + cap[i], base + cap[i + 2], base + cap[i + 1]);
            }
        }
    }

    std::vector<glm::vec3> edgeNormals(count);
    std::vector<float> perimeter(count + 1, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec2 along = points[(i + 1) % count] - points[i];
        edgeNormals[i] = glm::normalize(glm::vec3(-along.y, 0.0f, along.x));
        perimeter[i + 1] = perimeter[i] + glm::length(along);
    }
    const float smoothCos = std::cos(glm::radians(smoothAngleDegrees));
    // The wall normal at corner i (between edges i-1 and i) as seen by edge `edge`.
    const auto cornerNormal = [&](std::size_t corner, std::size_t edge) {
        const glm::vec3 before = edgeNormals[(corner + count - 1) % count];
        const glm::vec3 after = edgeNormals[corner % count];
        if (glm::dot(before, after) > smoothCos) {
            return glm::normalize(before + after);
        }
        return edgeNormals[edge];
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t j = (i + 1) % count;
        const glm::vec3 normalA = cornerNormal(i, i);
        const glm::vec3 normalB = cornerNormal(j, i);
        const float uA = perimeter[i] / perimeter[count];
        const float uB = perimeter[i + 1] / perimeter[count];
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        mesh.vertices.push_back(Vertex({points[i].x, -half, points[i].y}, normalA, colour, {uA, 0.0f}));
        mesh.vertices.push_back(Vertex({points[j].x, -half, points[j].y}, normalB, colour, {uB, 0.0f}));
        mesh.vertices.push_back(Vertex({points[i].x, half, points[i].y}, normalA, colour, {uA, 1.0f}));
        mesh.vertices.push_back(Vertex({points[j].x, half, points[j].y}, normalB, colour, {uB, 1.0f}));
        AddTriangle(mesh, base, base + 1, base + 2);
        AddTriangle(mesh, base + 1, base + 3, base + 2);
    }
    return mesh;
}

MeshData Plane(glm::vec2 size, int cellsX, int cellsZ, glm::vec4 colour) {
    assert(size.x >= 0.0f && size.y >= 0.0f && "MeshLibrary::Plane needs a size >= 0");
    cellsX = std::max(1, cellsX);
    cellsZ = std::max(1, cellsZ);
    MeshData mesh;
    // Columns run along z and rows along x: cross(+z, +x) is +y, the face side.
    AddGrid(mesh, cellsZ, cellsX, [&](int i, int j) {
        const glm::vec2 uv(static_cast<float>(j) / static_cast<float>(cellsX),
                           static_cast<float>(i) / static_cast<float>(cellsZ));
        return Vertex({(uv.x - 0.5f) * size.x, 0.0f, (uv.y - 0.5f) * size.y}, {0.0f, 1.0f, 0.0f}, colour, uv);
    });
    return mesh;
}

} // namespace rr::MeshLibrary
