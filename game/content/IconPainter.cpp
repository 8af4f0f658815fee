/*
 * Renders icon pictures in software at three times the final resolution, then averages them down
 * to RGBA bytes. Both entry points start from a Canvas holding the rounded tile. Model projects a
 * mesh into a Raster of colours and depths, derives an outline from what it covers and lays both
 * on the tile; Trail blends particles straight onto it. Two coordinate systems meet here: fine
 * pixels, 0 to 191 with y down, and tile units, -1 to 1 with y up.
 */
#include "game/content/IconPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

namespace {

constexpr int kSize = IconPainter::kSize;
// Samples per pixel along each axis: edges come out smooth.
constexpr int kSuper = 3;
// 192 fine pixels a side, so nine samples feed each of the 64 by 64 icon pixels.
constexpr int kFine = kSize * kSuper;

constexpr glm::vec3 kOutline{0.14f, 0.15f, 0.2f};

// A picture being painted at the fine resolution, straight alpha.
struct Canvas {
    std::vector<glm::vec4> pixels = std::vector<glm::vec4>(kFine * kFine, glm::vec4(0.0f));

    glm::vec4& At(int x, int y) { return pixels[static_cast<std::size_t>(y * kFine + x)]; }
    // The standard over blend for straight alpha: both colours are weighted by their share of the
    // resulting coverage, then divided by it. Half-opaque paint on an opaque pixel gives coverage
    // 1 and an even mix. Where both are fully transparent, the pixel is left alone to avoid
    // dividing by zero.
    void Over(int x, int y, glm::vec3 colour, float alpha) {
        glm::vec4& pixel = At(x, y);
        const float out = alpha + pixel.a * (1.0f - alpha);
        if (out > 0.0f) {
            const glm::vec3 mixed = (colour * alpha + glm::vec3(pixel) * pixel.a * (1.0f - alpha)) / out;
            pixel = glm::vec4(mixed, out);
        }
    }
};

// The fine point's place in the tile, -1 … 1 with y up.
glm::vec2 TilePoint(int x, int y) {
    return {(static_cast<float>(x) + 0.5f) / kFine * 2.0f - 1.0f,
            1.0f - (static_cast<float>(y) + 0.5f) / kFine * 2.0f};
}

// The rounded tile every icon of the shop sits on.
Canvas Tile(glm::vec3 colour) {
    Canvas canvas;
    for (int y = 0; y < kFine; ++y) {
        for (int x = 0; x < kFine; ++x) {
            const glm::vec2 p = TilePoint(x, y);
            // How far the point lies beyond an inner square of half-side 0.7; staying within 0.25
            // of that square gives a rounded one reaching 0.95. The point (0.9, 0) is 0.2 away and
            // inside, while (0.9, 0.9) is 0.28 away and cut off.
            const glm::vec2 q = glm::max(glm::abs(p) - glm::vec2(0.7f), glm::vec2(0.0f));
            if (glm::length(q) < 0.25f) {
                // Lit from the top: a slight gradient gives the tile depth.
                canvas.At(x, y) = glm::vec4(colour * (0.92f + 0.08f * p.y), 1.0f);
            }
        }
    }
    return canvas;
}

// Averages each block of nine samples. Colours are weighted by alpha so that transparent samples,
// which are black, don't darken the edges: three opaque red samples of nine give full red with
// alpha 85.
std::vector<std::uint8_t> Downsample(const Canvas& canvas) {
    std::vector<std::uint8_t> out(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            glm::vec3 colour(0.0f);
            float alpha = 0.0f;
            for (int sy = 0; sy < kSuper; ++sy) {
                for (int sx = 0; sx < kSuper; ++sx) {
                    const glm::vec4 pixel =
                        canvas.pixels[static_cast<std::size_t>((y * kSuper + sy) * kFine + x * kSuper + sx)];
                    colour += glm::vec3(pixel) * pixel.a;
                    alpha += pixel.a;
                }
            }
            // The texture registry samples its first row at the bottom.
            std::uint8_t* pixel = &out[static_cast<std::size_t>(((kSize - 1 - y) * kSize + x) * 4)];
            const glm::vec3 straight = alpha > 0.0f ? colour / alpha : glm::vec3(0.0f);
            for (int c = 0; c < 3; ++c) {
                pixel[c] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(straight[c], 0.0f, 1.0f) * 255.0f));
            }
            pixel[3] = static_cast<std::uint8_t>(std::lround(alpha / (kSuper * kSuper) * 255.0f));
        }
    }
    return out;
}

// The model's colour and depth at every fine pixel it covers.
struct Raster {
    std::vector<glm::vec3> colour = std::vector<glm::vec3>(kFine * kFine);
    // Infinity marks a pixel no triangle has reached, which is what Covered tests.
    std::vector<float> depth = std::vector<float>(kFine * kFine, std::numeric_limits<float>::infinity());

    // Points off the canvas count as uncovered, so Outline can probe past the borders without a
    // check of its own.
    bool Covered(int x, int y) const {
        return x >= 0 && y >= 0 && x < kFine && y < kFine &&
               depth[static_cast<std::size_t>(y * kFine + x)] < std::numeric_limits<float>::infinity();
    }
};

// Twice the signed area of the triangle a, b, p; the sign tells on which side of the line through
// a and b the point lies.
float Edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

Raster Rasterise(const rr::MeshData& model) {
    // Seen from the front right and above, as the lot's camera sees a car
    // heading towards it, and lit from the upper left.
    const glm::mat4 view = glm::rotate(glm::mat4(1.0f), glm::radians(-32.0f), glm::vec3(1, 0, 0)) *
                           glm::rotate(glm::mat4(1.0f), glm::radians(-145.0f), glm::vec3(0, 1, 0));
    // Compared with the mesh's own normals, which view never turns, so this direction is in the
    // model's space rather than the picture's.
    const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, 0.8f, -0.45f));
    std::vector<glm::vec3> placed;
    placed.reserve(model.vertices.size());
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    for (const rr::MeshVertex& vertex : model.vertices) {
        const glm::vec3 p(view * glm::vec4(vertex.position, 1.0f));
        placed.push_back(p);
        low = glm::min(low, glm::vec2(p));
        high = glm::max(high, glm::vec2(p));
    }
    // Keeps the scale finite for a model that is flat, a single point or empty.
    const glm::vec2 extent = glm::max(high - low, glm::vec2(1e-4f));
    // The longer side fills 80 per cent of the canvas, about 154 fine pixels, which leaves 19 at
    // either end for the outline's six. One scale for both axes keeps the proportions.
    const float scale = 0.8f * kFine / std::max(extent.x, extent.y);
    const glm::vec2 centre = 0.5f * (low + high);
    auto toFine = [&](glm::vec3 p) {
        return glm::vec2(0.5f * kFine + (p.x - centre.x) * scale, 0.5f * kFine - (p.y - centre.y) * scale);
    };
    Raster raster;
    for (std::size_t i = 0; i + 2 < model.indices.size(); i += 3) {
        const std::array<std::uint32_t, 3> corner{model.indices[i], model.indices[i + 1],
                                                  model.indices[i + 2]};
        std::array<glm::vec2, 3> s;
        for (int k = 0; k < 3; ++k) {
            s[k] = toFine(placed[corner[k]]);
        }
        const float area = Edge(s[0], s[1], s[2]);
        // A triangle seen edge-on covers nothing and would divide by zero below.
        if (std::abs(area) < 1e-6f) {
            continue;
        }
        // The bounding box is clamped to the canvas, so the loops can index the raster without a
        // check.
        const glm::ivec2 from =
            glm::max(glm::ivec2(glm::floor(glm::min(s[0], glm::min(s[1], s[2])))), glm::ivec2(0));
        const glm::ivec2 to =
            glm::min(glm::ivec2(glm::ceil(glm::max(s[0], glm::max(s[1], s[2])))), glm::ivec2(kFine - 1));
        for (int y = from.y; y <= to.y; ++y) {
            for (int x = from.x; x <= to.x; ++x) {
                const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // Each weight is one corner's share of the point. Dividing by the signed area
                // makes all three positive inside for either winding, so no face is dropped for
                // its direction.
                const glm::vec3 w(Edge(s[1], s[2], p) / area, Edge(s[2], s[0], p) / area,
                                  Edge(s[0], s[1], p) / area);
                if (w.x < 0.0f || w.y < 0.0f || w.z < 0.0f) {
                    continue;
                }
                const float depth =
                    w.x * placed[corner[0]].z + w.y * placed[corner[1]].z + w.z * placed[corner[2]].z;
                float& best = raster.depth[static_cast<std::size_t>(y * kFine + x)];
                // Smaller z is nearer here; on a tie the earlier triangle keeps the pixel.
                if (depth >= best) {
                    continue;
                }
                best = depth;
                glm::vec3 normal(0.0f);
                glm::vec3 paint(0.0f);
                for (int k = 0; k < 3; ++k) {
                    normal += w[k] * model.vertices[corner[k]].normal;
                    paint += w[k] * glm::vec3(model.vertices[corner[k]].colour);
                }
                // Runs from 0.62 for faces turned away from the light to 1.07 for faces straight
                // at it, and the clamp below holds bright paint at 1. The blended normal is
                // brought back to unit length first, since interpolation can shorten it.
                const float lit = 0.62f + 0.45f * std::max(0.0f, glm::dot(glm::normalize(normal), light));
                raster.colour[static_cast<std::size_t>(y * kFine + x)] =
                    glm::min(paint * lit, glm::vec3(1.0f));
            }
        }
    }
    return raster;
}

// The fine pixels within the outline's width of the model, found in two
// passes (along rows, then down columns) so that icons cost little at start-up.
std::vector<bool> Outline(const Raster& raster) {
    // Six fine pixels, so the outline is about two pixels wide in the finished icon.
    constexpr int kReach = 2 * kSuper;
    // One more than the reach: its square, 49, exceeds 36 even at dy = 0, so a row with nothing
    // near can never pass the test below.
    constexpr int kFar = kReach + 1;
    std::vector<int> across(kFine * kFine, kFar); // columns to the nearest covered pixel in the row
    for (int y = 0; y < kFine; ++y) {
        for (int x = 0; x < kFine; ++x) {
            for (int dx = 0; dx <= kReach; ++dx) {
                if (raster.Covered(x - dx, y) || raster.Covered(x + dx, y)) {
                    across[static_cast<std::size_t>(y * kFine + x)] = dx;
                    break;
                }
            }
        }
    }
    std::vector<bool> near(kFine * kFine, false);
    for (int y = 0; y < kFine; ++y) {
        for (int x = 0; x < kFine; ++x) {
            for (int dy = -kReach; dy <= kReach; ++dy) {
                const int row = y + dy;
                if (row < 0 || row >= kFine) {
                    continue;
                }
                const int dx = across[static_cast<std::size_t>(row * kFine + x)];
                // Row and column distance together make a circle: 4 and 4 give 32, within 36,
                // while 5 and 4 give 41, outside. Covered pixels pass too, so Model has to test
                // coverage before the outline.
                if (dx * dx + dy * dy <= kReach * kReach) {
                    near[static_cast<std::size_t>(y * kFine + x)] = true;
                    break;
                }
            }
        }
    }
    return near;
}

} // namespace

std::vector<std::uint8_t> IconPainter::Model(const rr::MeshData& model, glm::vec4 tint) {
    const Raster raster = Rasterise(model);
    // Mixing in 72 per cent white keeps the tile pale whatever the tint; the tint's alpha is
    // ignored.
    Canvas canvas = Tile(glm::mix(glm::vec3(tint), glm::vec3(1.0f), 0.72f));
    const std::vector<bool> outline = Outline(raster);
    for (int y = 0; y < kFine; ++y) {
        for (int x = 0; x < kFine; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * kFine + x);
            if (raster.Covered(x, y)) {
                canvas.At(x, y) = glm::vec4(raster.colour[at], 1.0f);
            } else if (outline[at]) {
                canvas.Over(x, y, kOutline, 1.0f);
            }
        }
    }
    return Downsample(canvas);
}

std::vector<std::uint8_t> IconPainter::Trail(const rr::ParticleSettings& trail) {
    const std::vector<glm::vec4>& palette = trail.startColour.palette;
    // The tile takes the palette's first colour or, without a palette, the range's upper colour as
    // it looks a fifth of the way through its life.
    const glm::vec4 tint =
        palette.empty() ? trail.startColour.max * trail.colourOverLife.Evaluate(0.2f) : palette.front();
    // Trails are mostly bright and pale: a night-blue tile, touched with the
    // trail's colour, lets white smoke show as well as fire.
    Canvas canvas = Tile(glm::mix(glm::vec3(0.16f, 0.2f, 0.33f), glm::vec3(tint), 0.2f));
    constexpr int kParticles = 11;
    // Oldest first, so the newer ones are painted over them.
    for (int i = kParticles - 1; i >= 0; --i) {
        const float age = static_cast<float>(i) / (kParticles - 1);
        // The path climbs from about (-0.62, -0.56) at age 1 to (0.58, 0.5) at age 0, with a sine
        // bend between.
        const glm::vec2 along(-0.62f + 1.2f * (1.0f - age),
                              -0.5f + 1.0f * (1.0f - age) + 0.22f * std::sin(age * 6.0f));
        glm::vec4 colour = palette.empty() ? glm::mix(trail.startColour.min, trail.startColour.max, 0.5f)
                                           : palette[static_cast<std::size_t>(i) % palette.size()];
        // Ages past 0.85 read the curve at 0.85, so whatever it does at the very end of life never
        // reaches the icon.
        colour *= trail.colourOverLife.Evaluate(std::min(age, 0.85f));
        const float size = 0.5f * (trail.startSize.min + trail.startSize.max) *
                           trail.sizeOverLife.Evaluate(std::clamp(age, 0.15f, 0.7f));
        // Trail sizes are world units; about half a unit fills a third of the tile.
        const float radius = std::clamp(size * 1.2f, 0.12f, 0.36f);
        // Only the fine pixels under the particle's quad.
        const glm::ivec2 centre((along.x + 1.0f) * 0.5f * kFine, (1.0f - along.y) * 0.5f * kFine);
        // Two tile units span the 192 fine pixels, hence the half; one is added because the cast
        // rounds down. A radius of 0.36 gives 34.56 and so a reach of 35.
        const int reach = static_cast<int>(radius * 0.5f * kFine) + 1;
        for (int y = std::max(0, centre.y - reach); y < std::min(kFine, centre.y + reach); ++y) {
            for (int x = std::max(0, centre.x - reach); x < std::min(kFine, centre.x + reach); ++x) {
                const glm::vec2 corner = (TilePoint(x, y) - along) / radius;
                // The tile's alpha is tested as well, so no particle spills past the rounded
                // corners.
                if (std::abs(corner.x) > 1.0f || std::abs(corner.y) > 1.0f || canvas.At(x, y).a == 0.0f) {
                    continue;
                }
                // The opacity is held at 0.35 or more, so faint trails still show against the
                // tile.
                const float cover =
                    rr::ParticleSpriteCoverage(trail.sprite, corner) * std::max(colour.a, 0.35f);
                if (cover > 0.0f) {
                    canvas.Over(x, y, glm::vec3(colour), cover);
                }
            }
        }
    }
    return Downsample(canvas);
}
