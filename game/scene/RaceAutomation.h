#pragma once

// The `race` automation command (docs/AUTOMATION.md): the race controller,
// its board and prize, and what the race's buttons and a won level do:
//   race                   the race, its runners and its prize
//   race open              the mode dialog's race button
//   race start             the introduction's start button
//   race step [N]          the standings update of a won level
//   race bots I J K L      the profiles of the running race, pinned
//   race claim             the prize dialog's claim

#include <nlohmann/json.hpp>

namespace rr {
class AutomationServer;
}

class RaceAutomation {
public:
    static void Register(rr::AutomationServer& server);
    static nlohmann::json State();
};
