#pragma once

// One runner icon on the race track: the player or a bot, the step it stands
// on (0 at the start) and its place from the last standings update.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

#include <string>

class Runner : public rr::ComponentOf<Runner> {
public:
    std::string runnerName;
    int level = 0;
    int rank = 0;
    rr::Ref<rr::Text> badgeText; // the icon's badge: "You", or a bot's initial

    // playerName is the player's runner's name, whose badge reads "You".
    void SetName(std::string name, const std::string& playerName);
};
