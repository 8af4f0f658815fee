/*
 * Plays layouts through the campaign until the report has counted enough of them, measuring memory
 * and pace between stretches, then judges the whole run. Run drives it: PlayStretch picks a race,
 * challenge or level from the played count, TakeSample closes one measuring span and opens the
 * next, and Verdict compares the collected samples. The report's played count steers the choice of
 * stretch, the sampling and the end of the loop.
 */
#include "tools/bot/Soak.h"

#include "tools/bot/GameFigures.h"

#include <algorithm>
#include <numeric>

using nlohmann::json;

Soak::Soak(GameSession& game, Campaign& campaign, BotReport& report, int layouts, int sampleEvery)
    : mGame(game), mCampaign(campaign), mReport(report), mLayouts(layouts), mSampleEvery(sampleEvery) {}

bool Soak::Run() {
    mGame.Send("network on");
    mGame.Send("loading-skip");
    mGame.Send("login close");
    json state = mGame.Send("state");
    // The measuring span opens after the setup commands, so their time does not count towards the
    // first sample.
    mSampleStart = std::chrono::steady_clock::now();
    mSampleStartFrame = mGame.Frame();
    while (mReport.Played() < mLayouts) {
        PlayStretch(state);
        // Checked between stretches, so a sample spans at least mSampleEvery layouts, and more
        // when one stretch adds several.
        if (mReport.Played() - mLastSampled >= mSampleEvery) {
            TakeSample();
        }
    }
    return Verdict();
}

// One normal level, or the challenge or race whose turn it is.
void Soak::PlayStretch(json& state) {
    const int played = mReport.Played();
    const int left = mLayouts - played;
    // The race is tested first, so at 360 layouts, a multiple of both 40 and 9, it goes before the
    // challenge. A race that adds no layout falls through to the choices below; otherwise the
    // unchanged count would pick it again.
    if (played > 0 && played % kRaceEvery == 0) {
        mCampaign.PlayRace(left);
        state = mGame.Send("state");
        if (mReport.Played() > played) {
            return;
        }
    }
    if (played > 0 && played % kChallengeEvery == 0) {
        const std::vector<int> open = mCampaign.OpenChallenges();
        if (!open.empty()) {
            // The open list is fetched afresh each time and the turn wraps round its present size:
            // turn 5 with 3 open challenges picks index 2.
            mCampaign.PlayChallengeFromList(open[static_cast<std::size_t>(mChallengeTurn++) % open.size()]);
            state = mGame.Send("state");
            return;
        }
    }
    mCampaign.PlayLevel(state.value("level", 0), state);
}

void Soak::TakeSample() {
    const auto now = std::chrono::steady_clock::now();
    const int layouts = mReport.Played();
    const double wall = std::chrono::duration<double>(now - mSampleStart).count();
    const double gameSeconds = static_cast<double>(mGame.Frame() - mSampleStartFrame) / kFramesPerSecond;
    // Run calls this after the count has moved on, so with mSampleEvery of at least 1 the divisor
    // is not zero. 30 seconds over 10 layouts give 3 seconds per layout.
    const Sample sample{layouts, mGame.ResidentKiB(), wall / (layouts - mLastSampled),
                        gameSeconds > 0.0 ? wall / gameSeconds : 0.0};
    mSamples.push_back(sample);
    mReport.Add({{"kind", "sample"},
                 {"layouts", sample.layouts},
                 {"residentKiB", sample.residentKiB},
                 {"secondsPerLayout", sample.secondsPerLayout},
                 {"wallPerGameSecond", sample.wallPerGameSecond}});
    mLastSampled = layouts;
    mSampleStart = now;
    mSampleStartFrame = mGame.Frame();
}

bool Soak::Verdict() const {
    long growth = 0;
    double slowdown = 1.0;
    if (mSamples.size() >= 2) {
        // The peak is sought after the first sample, which is the baseline; growth is negative
        // when memory stayed below it.
        const auto highest =
            std::max_element(mSamples.begin() + 1, mSamples.end(),
                             [](const auto& a, const auto& b) { return a.residentKiB < b.residentKiB; });
        growth = highest->residentKiB - mSamples.front().residentKiB;
        // With 7 samples the earlier half has 3 and the later half 4; from 2 samples on neither
        // half is empty.
        const auto half = mSamples.begin() + static_cast<long>(mSamples.size() / 2);
        const auto mean = [](auto first, auto last) {
            return std::accumulate(first, last, 0.0,
                                   [](double sum, const Sample& s) { return sum + s.wallPerGameSecond; }) /
                   static_cast<double>(last - first);
        };
        slowdown = mean(half, mSamples.end()) / mean(mSamples.begin(), half);
    }
    const bool judged = mSamples.size() >= kPaceSamples;
    const bool flat = !judged || growth < kMaxGrowthKiB;
    const bool steady = !judged || slowdown <= kMaxSlowdown;
    // Below kPaceSamples the run passes, but flat and steady are written as null so that the
    // record does not pass for a judgement.
    mReport.Add({{"kind", "soak"},
                 {"samples", mSamples.size()},
                 {"growthKiB", growth},
                 {"slowdown", slowdown},
                 {"flat", judged ? json(flat) : json()},
                 {"steady", judged ? json(steady) : json()}});
    return flat && steady;
}
