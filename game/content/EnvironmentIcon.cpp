/*
 * Paints a small landscape on the CPU, one sub-sample at a time. Pixels maps each sub-sample into
 * a square running from -1 to 1 with y pointing up, and averages the colours of those that Tile
 * accepts. Sample works in layers, backdrop, then road and kerb, then scenery, so a later layer
 * replaces an earlier one. Motif shapes the scenery from simple inside tests. Nothing is kept
 * between samples: a colour depends on the theme and the point alone.
 */
#include "game/content/EnvironmentIcon.h"

#include "game/content/EnvironmentTheme.h"

#include <algorithm>
#include <cmath>

namespace {

glm::vec4 C(int hex) {
    return EnvironmentTheme::Colour(hex);
}

constexpr float kHorizon = -0.1f;

bool Circle(glm::vec2 p, glm::vec2 centre, float radius) {
    const glm::vec2 d = p - centre;
    return glm::dot(d, d) < radius * radius;
}

bool Rect(glm::vec2 p, glm::vec2 low, glm::vec2 high) {
    return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y;
}

// A triangle standing on base y with its apex above x.
bool Spike(glm::vec2 p, float x, float base, float halfWidth, float height) {
    const float up = p.y - base;
    return up >= 0.0f && up <= height && std::abs(p.x - x) <= halfWidth * (1.0f - up / height);
}

// The tile's shape, the same rounded square as the other skins' icons.
bool Tile(glm::vec2 p) {
    // Distance is measured from an inner square of half side 0.7, so the tile reaches 0.95 along
    // an axis. At (0.9, 0.9) the sum is 0.08, over the limit of 0.0625, and the corner is cut.
    const float qx = std::max(std::abs(p.x) - 0.7f, 0.0f);
    const float qy = std::max(std::abs(p.y) - 0.7f, 0.0f);
    return qx * qx + qy * qy < 0.25f * 0.25f;
}

// The theme's best-known prop at x on the horizon, scaled by s; its colour
// when p falls on it.
bool Motif(const EnvironmentTheme& t, glm::vec2 p, float x, float s, glm::vec4& out) {
    // Moves p into the prop's own frame, with its foot at the origin: for x 0.12 and s 0.6, the
    // point (0.12, 0.2) becomes (0, 0.5). out is written only on a hit.
    const glm::vec2 q{(p.x - x) / s, (p.y - kHorizon) / s};
    const glm::vec4 trunk = C(t.trunk);
    switch (t.props[0]) {
    case PropKind::RoundTree:
        if (Circle(q, {0.0f, 0.42f}, 0.26f) || Circle(q, {0.16f, 0.56f}, 0.15f)) {
            out = C(t.foliage);
            return true;
        }
        if (Rect(q, {-0.05f, 0.0f}, {0.05f, 0.25f})) {
            out = trunk;
            return true;
        }
        return false;
    case PropKind::Pine:
        // The tip overlaps the tier below it, so it has to be tested first or the foliage would
        // hide its lower part.
        if (Spike(q, 0.0f, 0.62f, 0.14f, 0.24f)) {
            out = C(t.accent);
            return true;
        }
        if (Spike(q, 0.0f, 0.1f, 0.3f, 0.45f) || Spike(q, 0.0f, 0.36f, 0.22f, 0.4f)) {
            out = C(t.foliage);
            return true;
        }
        if (Rect(q, {-0.04f, 0.0f}, {0.04f, 0.12f})) {
            out = trunk;
            return true;
        }
        return false;
    case PropKind::Palm: {
        const glm::vec2 top{0.08f, 0.66f};
        for (const float angle : {0.3f, 1.2f, 1.95f, 2.8f}) {
            const glm::vec2 along{std::cos(angle), std::sin(angle) * 0.55f};
            const glm::vec2 d = q - top;
            // along is flattened and so not of unit length; dividing by its squared length makes
            // t0 the fraction travelled along it. The frond narrows from 0.072 at the crown to
            // about 0.031 at the tip.
            const float t0 = glm::dot(d, along) / glm::dot(along, along);
            if (t0 > 0.0f && t0 < 0.34f && glm::length(d - along * t0) < 0.06f * (1.2f - t0 * 2.0f)) {
                out = C(t.foliage);
                return true;
            }
        }
        const float bend = 0.12f * q.y * q.y;
        if (q.y >= 0.0f && q.y <= 0.68f && std::abs(q.x - bend) < 0.045f) {
            out = trunk;
            return true;
        }
        return false;
    }
    case PropKind::Cactus:
        if (Rect(q, {-0.08f, 0.0f}, {0.08f, 0.62f}) || Circle(q, {0.0f, 0.62f}, 0.08f) ||
            Rect(q, {0.08f, 0.26f}, {0.22f, 0.33f}) || Rect(q, {0.16f, 0.26f}, {0.23f, 0.48f}) ||
            Circle(q, {0.195f, 0.48f}, 0.035f)) {
            out = C(t.foliage);
            return true;
        }
        return false;
    case PropKind::Building:
    case PropKind::Tower: {
        const bool tower = t.props[0] == PropKind::Tower;
        for (const float dx : {-0.16f, 0.14f}) {
            const float height = dx < 0.0f ? 0.72f : 0.5f;
            if (!Rect(q, {dx - 0.13f, 0.0f}, {dx + 0.13f, height})) {
                continue;
            }
            const bool edge = std::abs(q.x - dx) > 0.105f || q.y > height - 0.025f;
            // Adding 10 also sets where the rows fall: 10.08 is a multiple of 0.14, so windows run
            // from 0.08 to 0.14, from 0.22 to 0.28 and so on upwards.
            const bool window =
                std::fmod(q.y + 10.0f, 0.14f) < 0.06f && std::abs(q.x - dx) < 0.08f && q.y > 0.06f;
            if (tower) {
                out = edge ? C(t.glow) : (window ? C(t.kerb) : C(t.wall));
            } else {
                out = window ? (t.IsDark() ? C(t.glow) : C(0x2E4A66)) : C(dx < 0.0f ? t.wall : t.accent);
            }
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

glm::vec4 Sample(const EnvironmentTheme& t, glm::vec2 p) {
    const bool dark = t.IsDark();
    glm::vec4 colour;
    if (p.y > kHorizon) {
        // The blend is strongest at the horizon, about 0.25, and fades towards the top. On a dark
        // theme the brightened sky may pass 1, which Pixels clamps after averaging.
        colour = glm::mix(C(t.sky), dark ? C(t.sky) * 1.6f : glm::vec4(1.0f), 0.45f * (1.0f - p.y) * 0.5f);
        colour.a = 1.0f;
        if (dark) {
            // A moon and a few stars.
            if (Circle(p, {0.5f, 0.6f}, 0.16f) && !Circle(p, {0.58f, 0.66f}, 0.14f)) {
                colour = C(0xFFF3B0);
            }
            for (const glm::vec2 star :
                 {glm::vec2{-0.6f, 0.7f}, glm::vec2{-0.2f, 0.82f}, glm::vec2{0.15f, 0.55f}}) {
                if (Circle(p, star, 0.03f)) {
                    colour = C(0xFFFFFF);
                }
            }
        } else if (Circle(p, {0.52f, 0.6f}, 0.15f)) {
            colour = C(0xFFD166);
        }
    } else {
        colour = C(t.ground);
    }
    // The road along the bottom, its kerb above it and a dashed lane line.
    if (p.y < -0.36f && p.y > -0.66f) {
        colour = C(t.asphalt);
        // fmod keeps the sign of its argument, so without the added 10 the left half would always
        // pass this test and lose its gaps. Dashes are 0.22 long with gaps of 0.18.
        if (std::abs(p.y + 0.51f) < 0.025f && std::fmod(p.x + 10.0f, 0.4f) < 0.22f) {
            colour = C(t.arrow);
        }
    } else if (p.y >= -0.36f && p.y < -0.3f) {
        colour = std::fmod(p.x + 10.0f, 0.3f) < 0.15f ? C(t.kerb) : C(t.kerbBand);
    }
    glm::vec4 prop;
    // The first hit wins, which puts the smallest prop in front of the other two. prop holds a
    // colour only once a call has returned true.
    if (Motif(t, p, 0.12f, 0.6f, prop) || Motif(t, p, -0.42f, 0.95f, prop) ||
        Motif(t, p, 0.5f, 0.75f, prop)) {
        colour = prop;
    }
    return colour;
}

} // namespace

std::vector<std::uint8_t> EnvironmentIcon::Pixels(int skin, int size) {
    const EnvironmentTheme& theme = EnvironmentTheme::Of(skin);
    constexpr int kSamples = 4;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size * 4), 0);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            glm::vec4 sum{0.0f};
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x =
                        (static_cast<float>(column) + (static_cast<float>(sx) + 0.5f) / kSamples) /
                            static_cast<float>(size) * 2.0f -
                        1.0f;
                    const float y =
                        1.0f - (static_cast<float>(row) + (static_cast<float>(sy) + 0.5f) / kSamples) /
                                   static_cast<float>(size) * 2.0f;
                    const glm::vec2 p{x, y};
                    if (Tile(p)) {
                        sum += Sample(theme, p);
                        ++covered;
                    }
                }
            }
            std::uint8_t* pixel = &pixels[static_cast<std::size_t>((row * size + column) * 4)];
            // Dividing by the covered samples, not by all 16, keeps the rim from darkening; alpha
            // alone carries the coverage. A pixel with none keeps its zeroes and skips a division
            // by zero.
            if (covered > 0) {
                const glm::vec4 colour = glm::clamp(sum / static_cast<float>(covered), 0.0f, 1.0f);
                for (int c = 0; c < 3; ++c) {
                    pixel[c] = static_cast<std::uint8_t>(std::lround(colour[c] * 255.0f));
                }
            }
            // Integer division: 16 covered samples give 255, 8 give 127.
            pixel[3] = static_cast<std::uint8_t>(covered * 255 / (kSamples * kSamples));
        }
    }
    return pixels;
}
