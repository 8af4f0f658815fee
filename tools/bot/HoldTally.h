#pragma once

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

// Why the bot let frames pass.
enum class Hold { Crossing, OnBeat, RoadBusy, Pedestrian, Bumped, LastCars, Win, Count };

// Game time the bot let pass, by reason, for the summary of where it went.
class HoldTally {
public:
    void Add(Hold why, long long frames) { mFrames[static_cast<std::size_t>(why)] += frames; }

    // "a car crossing the way 4 s, …, the win 8 s".
    std::string Describe() const;
    // {"a car crossing the way": 4.2, …} in seconds.
    nlohmann::json ToJson() const;

private:
    std::array<long long, static_cast<std::size_t>(Hold::Count)> mFrames{};
};
