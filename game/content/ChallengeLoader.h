#pragma once

#include "game/modes/ScriptableChallengeDatas.h"

#include <filesystem>

// Reads the challenge table, assets/data/challenges.json (docs/DATA.md): one
// entry per challenge in the list's order, each numbered by its position and
// at least as many as the list shows. Throws ContentError naming the file and
// the entry.
class ChallengeLoader {
public:
    static constexpr const char* kFile = "data/challenges.json";
    // Bounds that keep a challenge playable and its prize within a balance.
    static constexpr int kMaxTime = 3600;
    static constexpr int kMaxMove = 999;
    static constexpr int kMaxCost = 100'000;
    static constexpr float kMaxCoef = 10.0f;

    static ScriptableChallengeDatas Read(const std::filesystem::path& file);
    // Read with the shipped table.
    static ScriptableChallengeDatas Load();
};
