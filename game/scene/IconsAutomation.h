#pragma once

// The `icons` automation command (docs/AUTOMATION.md): every shop icon of a
// skin kind side by side in one PNG, as the shop's catalogue holds them, so
// a script can look at the whole set at once:
//   icons car|trail|man|envi FILE   writes FILE; answers the icon count and size

namespace rr {
class AutomationServer;
}

class IconsAutomation {
public:
    static void Register(rr::AutomationServer& server);
};
