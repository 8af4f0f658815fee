#pragma once

// The `login` automation command (docs/AUTOMATION.md): the login calendar as
// a player sees it, and a way out of it for scripts that test something else:
//   login          whether it is open, the day to claim, the count-down, the cards
//   login close    closes it as its close button does; nothing when it is closed

#include "engine/app/AutomationServer.h"

#include <nlohmann/json.hpp>

class LoginAutomation {
public:
    static rr::AutomationReply Run(const rr::AutomationServer::Arguments& args);
    static nlohmann::json State();
};
