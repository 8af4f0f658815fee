#include "tools/bot/Campaign.h"

#include "game/content/ContentError.h"
#include "tools/bot/GameFigures.h"
#include "tools/bot/LevelPlayer.h"

#include <cstdio>
#include <utility>

using nlohmann::json;

Campaign::Campaign(GameSession& game, std::filesystem::path assets, BotReport& report)
    : mGame(game), mAssets(std::move(assets)), mReport(report) {}

void Campaign::PlayLevels(int first, int last) {
    if (!SetSavedLevel(first)) {
        return;
    }
    Prepare();
    mGame.Send("loading-skip"); // the loading screen's end builds the saved level
    mGame.Send("login close");  // and opens the login calendar when a claim is due
    json state = mGame.Send("state");
    for (int n = first; n <= last; ++n) {
        json record = {{"kind", "level"}, {"index", n}};
        const std::optional<Layout> layout = LoadLayout("levels", "level", n, record);
        record["savedBefore"] = state.value("savedLevel", json());
        const bool won = Play(layout, state, "level", record);
        mReport.Add(record);
        if (won) {
            state = ClaimAndGoOn();
            continue;
        }
        mGame.Send("prefs-set LEVEL int " + std::to_string(n + 1)); // on with the next level
        state = mGame.Send("level-next");
    }
    mReport.Add({{"kind", "next"},
                 {"ok", state.value("ok", false)},
                 {"level", state.value("level", json())},
                 {"savedLevel", state.value("savedLevel", json())},
                 {"mode", state.value("mode", json())}});
}

void Campaign::PlayChallenges(int first, int last) {
    Prepare();
    for (int n = first; n <= last; ++n) {
        json record = {{"kind", "challenge"}, {"index", n}, {"savedBefore", SavedLevel()}};
        const std::optional<Layout> layout = LoadLayout("challenges", "challenge", n, record);
        const json state = mGame.Send("challenge-start " + std::to_string(n));
        Play(layout, state, "challenge", record);
        mReport.Add(record);
    }
}

void Campaign::Prepare() {
    // A phone with a connection: offline, every level start and car press
    // would put up the no-connection dialog.
    mGame.Send("network on");
}

void Campaign::PassTutorials(const json& built) {
    // The mode-button hand holds play until the mode dialog has opened once.
    if (built.value("tutorMiniGame", false)) {
        mGame.Send("click Canvas/groupBtn/btnMiniGame");
        mGame.Send("click Canvas/dialogMiniGame/Panel/btnClose");
    }
}

json Campaign::ClaimAndGoOn() {
    // The plain claim shows 5 s after the win screen opens; the next level
    // stands 1.5 s after it is taken.
    constexpr int kPolls = 30;
    const std::string claim = "Canvas/dialogWin/Panel/btnAddCoin";
    for (int poll = 0; poll < kPolls && !mGame.Send("active " + claim).value("active", false); ++poll) {
        mGame.Send("advance 0.5");
    }
    mGame.Send("click " + claim);
    mGame.Send("advance 1.6");
    return mGame.Send("state");
}

bool Campaign::SetSavedLevel(int level) {
    const json answer = mGame.Send("prefs-set LEVEL int " + std::to_string(level));
    if (answer.value("ok", false)) {
        return true;
    }
    mReport.Add({{"kind", "level"},
                 {"index", level},
                 {"result", "failed"},
                 {"error", "the game refused to set LEVEL: " + answer.dump()}});
    return false;
}

std::optional<Layout> Campaign::LoadLayout(const std::string& folder, const std::string& kind, int index,
                                           json& record) const {
    char name[64];
    std::snprintf(name, sizeof(name), "%s_%03d.json", kind.c_str(), index);
    try {
        Layout layout =
            Layout::Of(kind + " " + std::to_string(index), LoadLevelFile(mAssets / folder / name));
        if (layout.moves.empty()) {
            record["error"] = layout.file.string() + ": the solver finds no order";
            return std::nullopt;
        }
        return layout;
    } catch (const ContentError& error) {
        record["error"] = error.what();
        return std::nullopt;
    }
}

bool Campaign::Play(const std::optional<Layout>& layout, const json& built, const std::string& builtField,
                    json& record) {
    record["result"] = "failed";
    if (!built.value("ok", false)) {
        record["error"] = "the game did not build it: " + built.dump();
        return false;
    }
    record["built"] = built.value(builtField, json());
    record["mode"] = built.value("mode", json());
    record["totalCars"] = built.value("totalCars", json());
    if (!layout) {
        return false;
    }
    if (record["built"] != record["index"] || record["totalCars"] != layout->cars) {
        record["error"] = "the game built " + builtField + " " + record["built"].dump() + " with " +
                          record["totalCars"].dump() + " cars, not the layout's " +
                          std::to_string(layout->cars);
        return false;
    }
    PassTutorials(built);
    const long long start = mGame.Frame();
    LevelPlayer player(mGame, *layout, mHeld);
    const std::string failure = player.Play();
    const json& last = player.LastState();
    record["seconds"] = static_cast<double>(mGame.Frame() - start) / kFramesPerSecond;
    record["lose"] = last.value("isLose", false);
    record["levelAfter"] = last.value("level", json());
    record["savedAfter"] = SavedLevel();
    if (!failure.empty()) {
        record["result"] = record["lose"] == true ? "lost" : "failed";
        record["error"] = failure;
        return false;
    }
    record["result"] = "won";
    return true;
}

json Campaign::SavedLevel() {
    return mGame.Send("prefs-get LEVEL").value("value", json());
}
