#pragma once

#include "tools/bot/Vec2.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// One car of the game's "state" answer, as the bot plans with it.
struct CarView {
    std::string path;
    Vec2 position;
    Vec2 forward;
    double halfLength = 0.0; // local units
    std::string touch;
    bool isOut = false;
    bool isTurn = false;

    // The car whose name is its index in the layout; nullopt when it is gone.
    static std::optional<CarView> Find(const nlohmann::json& state, int index);
};
