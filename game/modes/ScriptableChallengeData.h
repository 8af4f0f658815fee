#pragma once

// One challenge of the table: its number (its position in the table, which
// also picks its layout and its row of the list), its limits, its price and
// the factor of its first-win prize, and the normal level that unlocks it.
struct ScriptableChallengeData {
    int challengeNum = 0;
    int time = 0; // seconds
    int move = 0; // drags
    int cost = 0; // coins
    float coef = 1.0f;
    int unlockLevel = 0;

    // The first-win prize in coins, truncated toward zero.
    int Prize() const { return static_cast<int>(coef * static_cast<float>(cost)); }
};
