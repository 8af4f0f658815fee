/*
 * Puts the frames counted per reason into words or JSON, as seconds of game time: 240 frames read
 * as 4 s.
 */
#include "tools/bot/HoldTally.h"

#include "tools/bot/GameFigures.h"

#include <cstdio>

namespace {

// In the order of Hold, because the counter's index also picks the name; a new reason needs its
// text at the same position.
constexpr std::array<const char*, static_cast<std::size_t>(Hold::Count)> kHoldNames = {
    "a car crossing the way", "a car leaving by a beat", "an empty road", "pedestrians",
    "a bumped car",           "the last cars leaving",   "the win"};

} // namespace

std::string HoldTally::Describe() const {
    std::string text;
    char part[96];
    for (std::size_t i = 0; i < mFrames.size(); ++i) {
        std::snprintf(part, sizeof(part), "%s%s %.0f s", i == 0 ? "" : ", ", kHoldNames[i],
                      static_cast<double>(mFrames[i]) / kFramesPerSecond);
        text += part;
    }
    return text;
}

nlohmann::json HoldTally::ToJson() const {
    nlohmann::json seconds = nlohmann::json::object();
    for (std::size_t i = 0; i < mFrames.size(); ++i) {
        seconds[kHoldNames[i]] = static_cast<double>(mFrames[i]) / kFramesPerSecond;
    }
    return seconds;
}
