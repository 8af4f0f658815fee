/*
 * Keeps one constant row of colours and prop kinds per environment skin and hands out references
 * into that table by skin id. A row's position is its id, so the order binds every caller that
 * passes one. Colours stay packed integers in the table until Colour unpacks them into floats,
 * which IsDark also does to weigh the ground's brightness.
 */
#include "game/content/EnvironmentTheme.h"

#include "game/core/SkinCounts.h"

#include <cassert>

namespace {

using P = PropKind;

// In skin id order: the shop sells them in this order, park (id 0) is owned from the start.
// clang-format off
// name       sky       ground    asphalt   lotPaint  line      arrow     kerb      kerbBand
//            foliage   foliage2  wall      trunk     accent    glow      fence  props
constexpr std::array<EnvironmentTheme, EnvironmentTheme::kCount> kThemes{{
    {"park",   0x8FD3F4, 0x86C96A, 0x596170, 0x687181, 0xF4F4EE, 0xFFFFFF, 0xEDE8DC, 0xE25A4F,
                0x4FB35A, 0x7CCB5B, 0xE8D5B5, 0x8B5A2B, 0xE9B44C, 0xFFF3B0, true, {P::RoundTree, P::Bush, P::Bench}},
    {"city",   0x9CC9EE, 0xB8C1CB, 0x4D5562, 0x5E6774, 0xF6F6F0, 0xFFFFFF, 0xDCDFE4, 0xF2C230,
                0x5DAE5F, 0x7CC36A, 0xE8A87C, 0x59606B, 0x3F5B7A, 0xFFE6A0, false, {P::Building, P::RoundTree, P::Lamp}},
    {"beach",  0x7FD6F5, 0xF4DFA8, 0x646A76, 0x747B87, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x2EC4B6,
                0x2A9D8F, 0x52B788, 0xFFD6A5, 0x9C6644, 0xFF6B6B, 0xFFF3B0, false, {P::Palm, P::Umbrella, P::Lamp}},
    {"snow",   0xBFE3F7, 0xEEF4FA, 0x566170, 0x687484, 0xFFFFFF, 0xFFFFFF, 0xC9DCEB, 0xE25A4F,
                0x2F7A55, 0x3E8E63, 0xC9DCEB, 0x6B4F3A, 0xFFFFFF, 0xFFE9A8, true, {P::Pine, P::Snowman, P::Lamp}},
    {"desert", 0xF7D59C, 0xE8C27A, 0x6A625B, 0x7A7269, 0xFFF6E0, 0xFFF6E0, 0xE3B27A, 0xB5523B,
                0x5F9B4C, 0x79A85A, 0xD99A6C, 0xC2703D, 0xA8552E, 0xFFE6A0, false, {P::Cactus, P::Rock, P::Cactus}},
    {"autumn", 0xF6CFA0, 0xC8B25A, 0x5A5E69, 0x6A6E79, 0xF8F4EA, 0xFFFFFF, 0xEDE2CC, 0xD9622B,
                0xF08A24, 0xD64545, 0xE6DCC8, 0x7A4A21, 0xE3B04B, 0xFFE6A0, true, {P::RoundTree, P::HayBale, P::Bench}},
    {"night",  0x1D2B4F, 0x2C4A3C, 0x2F343E, 0x3A404B, 0xDDE3EA, 0xE8EDF2, 0x8A93A0, 0xF4C430,
                0x2F5E46, 0x3B6B50, 0x3D4A66, 0x3A2E28, 0x56627A, 0xFFE066, false, {P::RoundTree, P::Building, P::Lamp}},
    {"neon",   0x2A1B5C, 0x241A45, 0x2A2540, 0x352E4F, 0x00F5D4, 0xF15BB5, 0xF15BB5, 0x00BBF9,
                0x9B5DE5, 0x00BBF9, 0x3B2F73, 0x1C1533, 0x9B5DE5, 0x00F5D4, false, {P::Tower, P::Palm, P::Lamp}},
}};
// clang-format on

static_assert(EnvironmentTheme::kCount == SkinCounts::kEnvi, "one theme per environment skin");

} // namespace

// The table has static storage, so callers may keep the reference. The assert vanishes in builds
// with NDEBUG, where an id outside 0 to 7 would index past the table.
const EnvironmentTheme& EnvironmentTheme::Of(int skin) {
    assert(skin >= 0 && skin < kCount &&
           "EnvironmentTheme::Of: make the id safe with SkinCatalogue::SafeId first");
    return kThemes[static_cast<std::size_t>(skin)];
}

// Each channel is shifted to the low byte, masked and divided by 255: 0xE25A4F gives 226, 90 and
// 79, so about 0.89, 0.35 and 0.31.
glm::vec4 EnvironmentTheme::Colour(int hex) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, 1.0f};
}

// Weighs green most, as the eye does. The night ground 0x2C4A3C comes to about 0.25 and counts as
// dark; park's 0x86C96A comes to about 0.67 and doesn't.
bool EnvironmentTheme::IsDark() const {
    const glm::vec4 colour = Colour(ground);
    return 0.3f * colour.r + 0.59f * colour.g + 0.11f * colour.b < 0.3f;
}
