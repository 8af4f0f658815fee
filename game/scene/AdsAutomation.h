#pragma once

// The `ads` automation command (docs/AUTOMATION.md): what the ad stand-in
// holds, and the outcomes a headless run cannot get from a viewer:
//   ads                          the state of the ad client and the stand-in
//   ads fill on|off|rate         every load fills / fails / back to the fill rate
//   ads next finished|skipped|failed   the outcome of the next full-screen show
//   ads away                     the player leaves the game and comes back

#include <nlohmann/json.hpp>

namespace rr {
class AutomationServer;
}

class AdsAutomation {
public:
    static void Register(rr::AutomationServer& server);
    static nlohmann::json State();
};
