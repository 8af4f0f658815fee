#pragma once

namespace rr {
struct GameContext;
}

// Builds the game scene: every object, manager and dialog, and their wiring.
void BuildGameScene(rr::GameContext& context);
