#pragma once

#include "tools/bot/BotReport.h"
#include "tools/bot/Campaign.h"
#include "tools/bot/GameSession.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <vector>

// A long run in one game process, as a player's months of play: normal
// levels from the saved level on, a challenge from the list after every
// kChallengeEvery levels and a race after every kRaceEvery. Every
// sampleEvery layouts it samples the game's resident memory and the wall
// time a layout took since the last sample (and per second of game time),
// and reports them ("sample"
// records); the closing "soak" record says whether memory stayed flat and
// the pace held.
class Soak {
public:
    static constexpr int kChallengeEvery = 9;
    static constexpr int kRaceEvery = 40;
    // Growth of resident memory from the first sample to the highest later one.
    static constexpr long kMaxGrowthKiB = 5 * 1024;
    // The mean wall time per second of game time over the later half of the
    // samples against the earlier half: later levels are longer, not slower.
    static constexpr double kMaxSlowdown = 1.3;
    // Fewer samples are too few to tell a slowing game from a busy machine,
    // or a leak from the warm-up of the first lots (each new lot size and
    // skin builds its meshes once): memory and pace are reported, not judged.
    static constexpr std::size_t kPaceSamples = 6;

    Soak(GameSession& game, Campaign& campaign, BotReport& report, int layouts, int sampleEvery);

    // Plays the run; true when memory stayed flat and the pace held.
    bool Run();

private:
    struct Sample {
        int layouts = 0;
        long residentKiB = 0;
        double secondsPerLayout = 0.0;
        double wallPerGameSecond = 0.0;
    };

    void PlayStretch(nlohmann::json& state);
    void TakeSample();
    bool Verdict() const;

    GameSession& mGame;
    Campaign& mCampaign;
    BotReport& mReport;
    int mLayouts = 0;
    int mSampleEvery = 0;
    int mChallengeTurn = 0;
    int mLastSampled = 0;
    long long mSampleStartFrame = 0;
    std::chrono::steady_clock::time_point mSampleStart = std::chrono::steady_clock::now();
    std::vector<Sample> mSamples;
};
