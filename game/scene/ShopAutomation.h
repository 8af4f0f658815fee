#pragma once

// The `shop` automation command (docs/AUTOMATION.md): the skin shop as a
// player sees it, and its controls pressed as a finger presses them (a cover
// shown over a control takes the press):
//   shop                          the open tab, the purchases, the slots
//   shop open [car|man|envi|trail] the dialog as the HUD button opens it, then that tab
//   shop close                    the dialog's close control
//   shop buy | shop ads           the coin purchase, the ad unlock
//   shop equip N                  a tap on slot N of the open tab

#include "engine/app/AutomationServer.h"

#include <nlohmann/json.hpp>

class ShopAutomation {
public:
    static rr::AutomationReply Run(const rr::AutomationServer::Arguments& args);
    static nlohmann::json State();
};
