#pragma once

namespace rr {
struct GameContext;
}

// Builds the game scene: every object, manager and dialog, and their wiring.
void BuildGameScene(rr::GameContext& context);

// The start-up hook of the run, before the first scene: reads the services
// settings and creates the services that live for the whole run.
void StartServices(rr::GameContext& context);
