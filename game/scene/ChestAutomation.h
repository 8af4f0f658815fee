#pragma once

// The `chest` automation command (docs/AUTOMATION.md): the prize chest as a
// player sees it, its controls pressed as a finger presses them (a button
// that is not interactive swallows the press), and the prize draw pinned:
//   chest                 open or not, tickets, buttons, crate, card and prize
//   chest open | close    the dialog as the HUD button opens it, its close control
//   chest roll | ads      the ticket roll, the roll for a rewarded ad
//   chest claim           the prize card's claim
//   chest rate R | off    every later draw of skin-or-coins returns R in [0, 1]; back to random

#include "engine/app/AutomationServer.h"

#include <nlohmann/json.hpp>

class ChestAutomation {
public:
    static rr::AutomationReply Run(const rr::AutomationServer::Arguments& args);
    static nlohmann::json State();
};
