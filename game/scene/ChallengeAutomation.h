#pragma once

// The `challenge` automation command (docs/AUTOMATION.md): the challenge
// controller and its list, and what a row's buttons do, for rows a script
// cannot reach by a click (scrolled out of the list):
//   challenge              the running challenge and every row
//   challenge play N       row N's play button
//   challenge buy N        row N's buy button

#include <nlohmann/json.hpp>

namespace rr {
class AutomationServer;
}

class ChallengeAutomation {
public:
    static void Register(rr::AutomationServer& server);
    static nlohmann::json State();
};
