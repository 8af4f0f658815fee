#pragma once

#include "tools/bot/GameSession.h"
#include "tools/bot/HoldTally.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

// What the bot tells: one record per layout played, written at once to
// stdout as a line of text or of JSON, then a summary of where the machine
// and the game time went.
//
// A layout record has "kind" ("level" or "challenge"), "index", "result"
// ("won", "lost" to a pedestrian, or "failed": refused, stuck, timed out),
// "seconds" of game time and what the game said around it; see docs/BOT.md.
class BotReport {
public:
    explicit BotReport(bool json);

    // Writes a record; one whose "result" is not "won" fails the run.
    void Add(const nlohmann::json& record);

    // The summary: as a JSON record on stdout (in JSON mode) and as a line on
    // stderr.
    void Finish(const std::string& what, const GameSession& game, const HoldTally& held) const;

    int Played() const { return mPlayed; }
    int Won() const { return mWon; }
    bool Passed() const { return mPlayed == mWon; }

private:
    static double OwnCpuSeconds();
    std::string Line(const nlohmann::json& record) const;

    bool mJson = false;
    int mPlayed = 0;
    int mWon = 0;
    std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
    double mCpuAtStart = OwnCpuSeconds();
};
