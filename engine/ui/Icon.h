#pragma once

#include "engine/ui/Graphic.h"

#include <string_view>

namespace rr {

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
};

// Draws one icon, fitted as a square in the middle of its rect. The drawn
// icons keep their own palette times colour (leave colour white for the
// usual look); glyph icons are drawn in colour.
class Icon final : public ComponentOf<Icon, Graphic> {
public:
    IconKind kind = IconKind::Coin;

    Icon() { raycastTarget = false; }

    void Populate(QuadBatch& batch, const UiElement& element) override;

    // Draws kind fitted in rect (screen pixels), tinted, for any graphic (the
    // inline sprite of Text uses it too).
    static void Draw(IconKind kind, const UiRect& rect, glm::vec4 tint, QuadBatch& batch);
    // The icon font's code point for kind; 0 for the drawn ones.
    static char32_t Codepoint(IconKind kind);
    // Lower-case name ("coin"), for logs and automation.
    static std::string_view Name(IconKind kind);
};

} // namespace rr
