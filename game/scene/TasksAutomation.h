#pragma once

// The `tasks` automation command (docs/AUTOMATION.md): the task board as the
// store and the win screen's rows hold it, and a way to feed its counters
// without playing the events:
//   tasks                   every row: its task, requirement, shown and
//                           stored progress, reward, wait and buttons
//   tasks count TYPE N      N events of TYPE (CARS_BUMP, FREE_CARS,
//                           OBS_BUMP, LEVEL) through the board's hooks, or
//                           one payment of N coins for COINS
// and `taskpanel [open|close|count TYPE N]`: the task panel's debug screen,
// shown and refreshed, hidden, or fed as `tasks count` feeds the board;
// answers its slots.

#include "engine/app/AutomationServer.h"

#include <nlohmann/json.hpp>

class TasksAutomation {
public:
    static void Register(rr::AutomationServer& server);
    static nlohmann::json State();
};
