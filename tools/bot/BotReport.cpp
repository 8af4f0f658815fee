/*
 * Turns the run's records into output and keeps the score. Add writes a record to stdout as soon
 * as it arrives and counts those that carry a result; Finish sets the counts against wall, CPU and
 * game time. The clocks run from the construction of the report, so it has to be built before the
 * work it measures.
 */
#include "tools/bot/BotReport.h"

#include "tools/bot/GameFigures.h"

#include <cstdio>
#include <sys/resource.h>

using nlohmann::json;

BotReport::BotReport(bool json) : mJson(json) {}

// Records without "result" (samples, the soak verdict, "next") are printed but not counted, so
// they cannot change Passed.
void BotReport::Add(const json& record) {
    if (record.contains("result")) {
        ++mPlayed;
        mWon += record["result"] == "won" ? 1 : 0;
    }
    const std::string text = mJson ? record.dump() : Line(record);
    std::printf("%s\n", text.c_str());
    // Flushed per record: a stdout that is a pipe or a file is buffered in blocks and would show
    // records late, or lose them in a crash.
    std::fflush(stdout);
}

void BotReport::Finish(const std::string& what, const GameSession& game, const HoldTally& held) const {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
    const double cpu = OwnCpuSeconds() - mCpuAtStart;
    // Frames to seconds at 60 a second: 3600 frames are 60 s.
    const double gameSeconds = static_cast<double>(game.Frame()) / kFramesPerSecond;
    if (mJson) {
        const json summary = {
            {"kind", "summary"},           {"played", mPlayed},      {"won", mWon},
            {"wallSeconds", seconds},      {"botCpuSeconds", cpu},   {"gameSeconds", gameSeconds},
            {"commands", game.Commands()}, {"waited", held.ToJson()}};
        std::printf("%s\n", summary.dump().c_str());
        std::fflush(stdout);
    }
    // The text summary goes to stderr in both modes, so that stdout holds records alone.
    std::fprintf(
        stderr,
        "[ bot      ] %s: %d of %d won, %.1f s (the bot's own CPU %.1f s), %.0f s of game time, %lld "
        "commands; waited for %s\n",
        what.c_str(), mWon, mPlayed, seconds, cpu, gameSeconds, game.Commands(), held.Describe().c_str());
}

// User plus system time of this process, microseconds scaled to seconds: 2 s and 500000 us give
// 2.5. RUSAGE_SELF leaves out child processes, so the game's CPU time is not in it.
double BotReport::OwnCpuSeconds() {
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    return static_cast<double>(self.ru_utime.tv_sec + self.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(self.ru_utime.tv_usec + self.ru_stime.tv_usec);
}

// "level 12: won in 23.4 s", "challenge 3: lost after 8.0 s: …", "next: level 42 (LEVEL 71)".
std::string BotReport::Line(const json& record) const {
    const std::string kind = record.value("kind", "");
    if (kind == "sample") {
        char line[128];
        std::snprintf(line, sizeof(line), "sample after %d layouts: %ld KiB resident, %.3f s a layout",
                      record.value("layouts", 0), record.value("residentKiB", 0L),
                      record.value("secondsPerLayout", 0.0));
        return line;
    }
    if (kind == "soak") {
        // The figures are read as json and dumped, so a missing one prints as "null" instead of
        // throwing. A null "steady" adds the note on too few samples and does not fail the soak;
        // only a false "flat" or "steady" does.
        return "soak: " + record.value("samples", json()).dump() + " samples, resident memory grew " +
               record.value("growthKiB", json()).dump() + " KiB, pace " +
               record.value("slowdown", json()).dump() + " of the first half's" +
               (record["steady"].is_null() ? " (too few samples to judge)" : "") +
               (record["flat"] != false && record["steady"] != false ? "" : ": FAILED");
    }
    if (kind == "next") {
        return "next: level " + record.value("level", json()).dump() + " (LEVEL " +
               record.value("savedLevel", json()).dump() + ")";
    }
    // Layouts and races share this form, with defaults for absent fields: a race that did not
    // start reads "race 0: failed after 0.0 s: the race did not start".
    char seconds[32];
    std::snprintf(seconds, sizeof(seconds), "%.1f s", record.value("seconds", 0.0));
    const std::string result = record.value("result", "");
    std::string line = kind + " " + std::to_string(record.value("index", 0)) + ": " + result +
                       (result == "won" ? " in " : " after ") + seconds;
    if (record.contains("savedAfter")) {
        line += " (LEVEL " + record["savedAfter"].dump() + " after)";
    }
    if (record.contains("error")) {
        line += ": " + record["error"].get<std::string>();
    }
    return line;
}
