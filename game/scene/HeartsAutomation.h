#pragma once

// The `hearts` automation command (docs/AUTOMATION.md): the heart pool and its
// two displays, and the spend a mode start makes, for the runs and tests that
// come before the modes do:
//   hearts                        the pool, the time left and each display
//   hearts spend challenge|race   a heart spent from that mode's display

#include <nlohmann/json.hpp>

namespace rr {
class AutomationServer;
}

class HeartsAutomation {
public:
    static void Register(rr::AutomationServer& server);
    static nlohmann::json State();
};
