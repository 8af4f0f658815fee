/*
 * Builds one sprite per icon kind on first use and serves them from a shared array indexed by the
 * enum's value. Coin, ticket and chest come from layer lists in fractions of the icon's square,
 * later layers over earlier ones; the rest are single code points of the icon font. The layer
 * lists are set up at program start, so Of must not run from a static initialiser in another
 * source file.
 */
#include "game/content/GameIcons.h"

#include "engine/ui/TextSprites.h"

#include <array>
#include <vector>

namespace {

// A fully transparent fill, for a layer that shows only its border, such as the coin's inner ring.
constexpr glm::vec4 kClear{0.0f};

// A dark disc, then a brighter one inset by 0.07 that leaves a rim, a ring and a pale glint. The
// corner radius of 0.5 turns the squares round.
const std::vector<rr::SpriteLayer> kCoin = {
    rr::SpriteLayer{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.78f, 0.47f, 0.04f, 1.0f}, 0.5f},
    rr::SpriteLayer{{0.07f, 0.07f}, {0.93f, 0.93f}, {1.0f, 0.76f, 0.12f, 1.0f}, 0.5f},
    rr::SpriteLayer{{0.2f, 0.2f}, {0.8f, 0.8f}, kClear, 0.5f, 0.05f, {0.86f, 0.56f, 0.06f, 1.0f}},
    rr::SpriteLayer{{0.25f, 0.58f}, {0.45f, 0.75f}, {1.0f, 1.0f, 1.0f, 0.55f}, 0.5f},
};

const std::vector<rr::SpriteLayer> kTicket = {
    rr::SpriteLayer{
        {0.04f, 0.18f}, {0.96f, 0.82f}, {1.0f, 0.45f, 0.36f, 1.0f}, 0.12f, 0.04f, {0.8f, 0.25f, 0.22f, 1.0f}},
    rr::SpriteLayer{{0.14f, 0.3f}, {0.6f, 0.7f}, {1.0f, 0.86f, 0.46f, 1.0f}, 0.08f},
    rr::SpriteLayer{{0.68f, 0.28f}, {0.71f, 0.38f}, {0.8f, 0.25f, 0.22f, 1.0f}, 0.015f},
    rr::SpriteLayer{{0.68f, 0.45f}, {0.71f, 0.55f}, {0.8f, 0.25f, 0.22f, 1.0f}, 0.015f},
    rr::SpriteLayer{{0.68f, 0.62f}, {0.71f, 0.72f}, {0.8f, 0.25f, 0.22f, 1.0f}, 0.015f},
    rr::SpriteLayer{{0.12f, 0.71f}, {0.88f, 0.76f}, {1.0f, 1.0f, 1.0f, 0.3f}, 0.025f},
};

constexpr glm::vec4 kWoodEdge{0.4f, 0.22f, 0.09f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.78f, 0.2f, 1.0f};
// The lid starts at 0.52, below the body's top at 0.58, so no gap shows between them. Bands and
// lock come later in the list to lie over both.
const std::vector<rr::SpriteLayer> kChest = {
    rr::SpriteLayer{{0.08f, 0.06f}, {0.92f, 0.58f}, {0.62f, 0.36f, 0.16f, 1.0f}, 0.08f, 0.04f, kWoodEdge},
    rr::SpriteLayer{{0.06f, 0.52f}, {0.94f, 0.88f}, {0.74f, 0.45f, 0.2f, 1.0f}, 0.16f, 0.04f, kWoodEdge},
    rr::SpriteLayer{{0.2f, 0.06f}, {0.3f, 0.88f}, kGold, 0.02f},
    rr::SpriteLayer{{0.7f, 0.06f}, {0.8f, 0.88f}, kGold, 0.02f},
    rr::SpriteLayer{{0.41f, 0.38f}, {0.59f, 0.62f}, kGold, 0.03f, 0.025f, {0.78f, 0.5f, 0.05f, 1.0f}},
    rr::SpriteLayer{{0.485f, 0.43f}, {0.515f, 0.52f}, kWoodEdge, 0.015f},
};

// Counts the kinds from the last enumerator, so a new kind goes before NoSignal or this has to
// change.
constexpr std::size_t kKinds = static_cast<std::size_t>(IconKind::NoSignal) + 1;

// The drawn icons from their layers; the others from the icon font's glyph.
rr::Sprite Make(IconKind kind) {
    switch (kind) {
    case IconKind::Coin:
        return rr::Sprite(kCoin);
    case IconKind::Ticket:
        return rr::Sprite(kTicket);
    case IconKind::Chest:
        return rr::Sprite(kChest);
    case IconKind::Heart:
        return rr::Sprite(U'\uF004');
    case IconKind::Gear:
        return rr::Sprite(U'\uF013');
    case IconKind::Shop:
        return rr::Sprite(U'\uF07A');
    case IconKind::Calendar:
        return rr::Sprite(U'\uF073');
    case IconKind::Trophy:
        return rr::Sprite(U'\uF091');
    case IconKind::Lock:
        return rr::Sprite(U'\uF023');
    case IconKind::Check:
        return rr::Sprite(U'\uF00C');
    case IconKind::Replay:
        return rr::Sprite(U'\uF01E');
    case IconKind::Skip:
        return rr::Sprite(U'\uF051');
    case IconKind::Play:
        return rr::Sprite(U'\uF04B');
    case IconKind::Close:
        return rr::Sprite(U'\uF00D');
    case IconKind::Sound:
        return rr::Sprite(U'\uF028');
    case IconKind::Hand:
        return rr::Sprite(U'\uF25A');
    case IconKind::Mode:
        return rr::Sprite(U'\uF11B');
    case IconKind::Vibrate:
        return rr::Sprite(U'\uF10B');
    case IconKind::Gift:
        return rr::Sprite(U'\uF06B');
    case IconKind::NoSignal:
        return rr::Sprite(U'\uF1EB');
    }
    // Reached only by a value outside the enum, which gets a default sprite.
    return {};
}

} // namespace

const rr::Sprite& GameIcons::Of(IconKind kind) {
    // Filled once, on the first call, and shared by later ones; C++ makes this initialisation
    // thread-safe.
    static const std::array<rr::Sprite, kKinds> sprites = [] {
        std::array<rr::Sprite, kKinds> all;
        for (std::size_t i = 0; i < kKinds; ++i) {
            all[i] = Make(static_cast<IconKind>(i));
        }
        return all;
    }();
    return sprites[static_cast<std::size_t>(kind)];
}

std::string_view GameIcons::Name(IconKind kind) {
    // Must list the names in the enum's order, since the kind's value is the index.
    static constexpr std::string_view kNames[] = {
        "coin",   "ticket", "heart", "gear",  "shop",  "chest", "calendar", "trophy",  "lock", "check",
        "replay", "skip",   "play",  "close", "sound", "hand",  "mode",     "vibrate", "gift", "nosignal"};
    return kNames[static_cast<int>(kind)];
}

void GameIcons::RegisterTextSprites() {
    // The position in this list is the number texts use in their sprite tags, so reordering it
    // would change the icons in existing texts.
    rr::TextSprites::Set({Of(IconKind::Coin), Of(IconKind::Ticket), Of(IconKind::Heart)});
}
