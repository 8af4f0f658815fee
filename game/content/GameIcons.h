#pragma once

#include "engine/ui/Sprite.h"

#include <string_view>

// The game's icons. Most are glyphs of the packaged icon font; coin, ticket
// and chest are drawn from layered rounded shapes so they read as game
// currency and loot rather than flat symbols.
enum class IconKind {
    Coin,
    Ticket,
    Heart,
    Gear,
    Shop,
    Chest,
    Calendar,
    Trophy,
    Lock,
    Check,
    Replay,
    Skip,
    Play,
    Close,
    Sound,
    Hand,
    Mode,
    Vibrate,
    Gift,
    NoSignal,
};

class GameIcons {
public:
    // The sprite that draws kind; it lives as long as the program.
    static const rr::Sprite& Of(IconKind kind);
    // Lower-case name ("coin"), for logs and automation.
    static std::string_view Name(IconKind kind);
    // Gives texts their inline icons: <sprite=0> coin, 1 ticket, 2 heart.
    // Call once at start-up, before any text is laid out.
    static void RegisterTextSprites();
};
