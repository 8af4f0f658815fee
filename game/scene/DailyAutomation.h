#pragma once

// The `daily` automation command (docs/AUTOMATION.md): the daily tasks as a
// player sees them, and the game events they count, for runs that do not
// play dozens of levels to reach a prize:
//   daily                  the day, the bar, the prizes and the five positions
//   daily open | close     the board, as the HUD button and its close do
//   daily count TYPE N     N events of that daily type (COINS: a payment of N
//                          coins), through the board's own hooks

#include "engine/app/AutomationServer.h"

#include <nlohmann/json.hpp>

class DailyAutomation {
public:
    static rr::AutomationReply Run(const rr::AutomationServer::Arguments& args);
    static nlohmann::json State();
};
