#pragma once

// The game's automation commands, registered next to the engine's on the same
// server (docs/AUTOMATION.md lists them): `state` reads the level in play, its
// cars and pedestrians; `level-start`, `level-next`, `level-replay` and
// `challenge-start` are the shortcuts a bot needs to play levels and challenge
// layouts headless, without the screens that start them in the game.

#include <nlohmann/json.hpp>

namespace rr {
class AutomationServer;
class FrameLoop;
} // namespace rr

class GameAutomation {
public:
    // Adds the commands; server and loop must outlive the session. The
    // controllers are looked up through their instances on every command, so
    // the scene may be built before or after.
    static void Register(rr::AutomationServer& server, rr::FrameLoop& loop);

    // The answer of `state`: the level in play, its cars and pedestrians;
    // challenge is the layout in play when the mode is CHALLENGE.
    static nlohmann::json State(int challenge);
};
