/*
 * Stores a runner's name and, where a badge exists, writes its short label.
 */
#include "game/modes/Runner.h"

#include <utility>

void Runner::SetName(std::string name, const std::string& playerName) {
    runnerName = std::move(name);
    if (rr::Text* badge = badgeText.Get()) {
        badge->text = runnerName == playerName ? "You" : runnerName.substr(0, 1);
    }
}
