#pragma once

#include "engine/ui/Graphic.h"
#include "game/content/GameIcons.h"

// Draws one of the game's icons, fitted as a square in the middle of its
// rect. The drawn icons keep their own palette times colour (leave colour
// white for the usual look); glyph icons are drawn in colour.
class Icon final : public rr::ComponentOf<Icon, rr::Graphic> {
public:
    IconKind kind = IconKind::Coin;

    Icon() { raycastTarget = false; }

    void Populate(rr::QuadBatch& batch, const rr::UiElement& element) override;
};
