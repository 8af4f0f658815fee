/*
 * Drives the game from layout to layout by sending commands through one GameSession and judging
 * the JSON answers. For each layout a record is begun, the file is loaded and solved, the game is
 * made to build the same layout, and Play compares the two before a LevelPlayer makes the moves.
 * The finished record goes to the report, and the campaign then brings the game to the next layout
 * by the win screen's claim or by hand. The answer describing the level now standing is handed
 * along as `state`, so each step relies on the one before having left it current.
 */
#include "tools/bot/Campaign.h"

#include "game/content/ContentError.h"
#include "tools/bot/GameFigures.h"
#include "tools/bot/LevelPlayer.h"

#include <cstdio>
#include <utility>

using nlohmann::json;

// The game and the report are held by reference and must outlive the campaign.
Campaign::Campaign(GameSession& game, std::filesystem::path assets, BotReport& report)
    : mGame(game), mAssets(std::move(assets)), mReport(report) {}

void Campaign::PlayLevels(int first, int last) {
    // A refusal is already reported by SetSavedLevel, which makes the run fail; nothing is played
    // on a wrong level.
    if (!SetSavedLevel(first)) {
        return;
    }
    Prepare();
    mGame.Send("loading-skip"); // the loading screen's end builds the saved level
    mGame.Send("login close");  // and opens the login calendar when a claim is due
    json state = mGame.Send("state");
    for (int n = first; n <= last; ++n) {
        // PlayLevel leaves the next level's answer in state, which the next round takes as its own
        // build.
        PlayLevel(n, state);
    }
    mReport.Add({{"kind", "next"},
                 {"ok", state.value("ok", false)},
                 {"level", state.value("level", json())},
                 {"savedLevel", state.value("savedLevel", json())},
                 {"mode", state.value("mode", json())}});
}

bool Campaign::PlayLevel(int index, json& state) {
    json record = {{"kind", "level"}, {"index", index}};
    const std::optional<Layout> layout = LoadLayout("levels", "level", index, record);
    // Read before play, because a win may move the saved level. After a level not won, the saved
    // level is set from this value: 12 before gives 13, whatever the attempt did to it.
    const int saved = state.value("savedLevel", 0);
    record["savedBefore"] = state.value("savedLevel", json());
    // A layout that failed to load still goes through Play, which records what the game built and
    // returns false; the run then moves on as after a loss.
    const bool won = Play(layout, state, "level", record);
    mReport.Add(record);
    if (won) {
        state = ClaimAndGoOn();
        return true;
    }
    mGame.Send("prefs-set LEVEL int " + std::to_string(saved + 1)); // on with the next level
    state = mGame.Send("level-next");
    return false;
}

void Campaign::PlayChallenges(int first, int last) {
    Prepare();
    for (int n = first; n <= last; ++n) {
        json record = {{"kind", "challenge"}, {"index", n}, {"savedBefore", SavedLevel()}};
        const std::optional<Layout> layout = LoadLayout("challenges", "challenge", n, record);
        const json state = mGame.Send("challenge-start " + std::to_string(n));
        // The result is in the record, and the next challenge-start builds its challenge whether
        // this one was won or not.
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
    // The plain claim shows 5 s after the win screen opens (which a race's
    // board delays by its 7 s slide); the next level stands 1.5 s after it
    // is taken. The win that ends a race shows the race's prize first.
    if (mGame.Send("race").value("prize", json::object()).value("open", false)) {
        mGame.Send("race claim");
        mGame.Send("advance 1.6");
    }
    // With the race board's 7 s and the claim's own 5 s the button is due after about 12 s, inside
    // the 20 s limit. A claim that never shows is not reported here: the state returned below is
    // then checked by the next Play against the expected index.
    ClickWhenShown("Canvas/dialogWin/Panel/btnAddCoin", 20.0);
    mGame.Send("advance 1.6");
    return mGame.Send("state");
}

// Asks before it waits, so a control already showing is clicked without game time passing. With 20
// seconds it advances at most 40 times and asks once more at 20.0 before giving up. False can also
// mean that the click itself was refused.
bool Campaign::ClickWhenShown(const std::string& path, double seconds) {
    // Must equal the step in the "advance 0.5" command below, or the count of waited seconds
    // drifts from game time.
    constexpr double kPoll = 0.5;
    for (double waited = 0.0; !mGame.Send("active " + path).value("active", false); waited += kPoll) {
        if (waited >= seconds) {
            return false;
        }
        mGame.Send("advance 0.5");
    }
    return mGame.Send("click " + path).value("ok", false);
}

bool Campaign::OpenFromModeDialog(const std::string& button) {
    mGame.Send("click Canvas/groupBtn/btnMiniGame");
    mGame.Send("advance 0.2");
    // Only this press decides the answer; if the dialog did not open, the button cannot be pressed
    // and the caller learns it here.
    const bool pressed = mGame.Send("click Canvas/dialogMiniGame/Panel/" + button).value("ok", false);
    mGame.Send("advance 0.2");
    return pressed;
}

void Campaign::RefillHearts() {
    // An answer without "heart" counts as an empty pool and is refilled too.
    if (mGame.Send("hearts").value("heart", 0) < 1) {
        mGame.Send("prefs-set HEART int 5");
    }
}

std::vector<int> Campaign::OpenChallenges() {
    std::vector<int> open;
    OpenFromModeDialog("btnChallenge");
    const json rows = mGame.Send("challenge").value("rows", json::array());
    mGame.Send("click Canvas/dialogChallenge/Panel/btnClose");
    for (std::size_t n = 0; n < rows.size(); ++n) {
        // The row's position is the challenge's index. A row that does not say whether it is
        // locked counts as locked.
        if (!rows[n].value("locked", true)) {
            open.push_back(static_cast<int>(n));
        }
    }
    return open;
}

bool Campaign::PlayChallengeFromList(int n) {
    json record = {{"kind", "challenge"}, {"index", n}, {"savedBefore", SavedLevel()}};
    const std::optional<Layout> layout = LoadLayout("challenges", "challenge", n, record);
    RefillHearts();
    OpenFromModeDialog("btnChallenge");
    const std::string row = std::to_string(n);
    const json rows = mGame.Send("challenge").value("rows", json::array());
    // The answer may hold fewer rows than n, or none when the list did not open, so the bound is
    // checked before the row is read.
    if (static_cast<std::size_t>(n) < rows.size() && rows[n].value("buyShown", false)) {
        mGame.Send("challenge buy " + row);
    }
    const json played = mGame.Send("challenge play " + row);
    mGame.Send("advance 1.1"); // the heart's beat
    // On a refusal the refusing answer itself is passed on, so that Play writes the game's own
    // reason into the record.
    const json state = played.value("ok", false) ? mGame.Send("state") : played;
    const bool won = Play(layout, state, "challenge", record);
    mReport.Add(record);
    if (won) {
        ClickWhenShown("Canvas/dialogChallengeWin/Panel/btnAddCoin", 10.0);
        mGame.Send("advance 1.6");
    }
    // The claim opens the list again; its close, or the shortcut after a
    // loss, goes back to the normal level.
    if (mGame.Send("active Canvas/dialogChallenge").value("active", false)) {
        mGame.Send("click Canvas/dialogChallenge/Panel/btnClose");
    }
    mGame.Send("level-next");
    return won;
}

int Campaign::PlayRace(int maxLevels) {
    RefillHearts();
    // "race start" is sent only when the intro button was pressed; either failure gives one failed
    // "race" record and no levels.
    if (!OpenFromModeDialog("btnOpenRaceIntro") || !mGame.Send("race start").value("ok", false)) {
        mReport.Add({{"kind", "race"}, {"result", "failed"}, {"error", "the race did not start"}});
        return 0;
    }
    mGame.Send("advance 1.1"); // the heart's beat
    json state = mGame.Send("state");
    int played = 0;
    while (played < maxLevels && mGame.Send("race").value("running", false)) {
        // The index comes from the game's state, as a race goes on from whichever level stands. A
        // level not won counts as played too.
        PlayLevel(state.value("level", 0), state);
        ++played;
    }
    if (mGame.Send("race").value("running", false)) {
        // Out of levels with the race still on: left from the notice, as a
        // player who gives it up.
        mGame.Send("click Canvas/groupBtn/btnMiniGame");
        mGame.Send("click Canvas/dialogNotice/Panel/btnYes");
        mGame.Send("advance 0.2");
        mGame.Send("click Canvas/dialogMiniGame/Panel/btnClose");
    }
    return played;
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
    // Numbers are padded to three digits: kind "level" and index 42 give level_042.json.
    char name[64];
    std::snprintf(name, sizeof(name), "%s_%03d.json", kind.c_str(), index);
    try {
        Layout layout =
            Layout::Of(kind + " " + std::to_string(index), LoadLevelFile(mAssets / folder / name));
        // Layout::Of leaves the moves empty when the solver fails, so an empty list is refused
        // here, before anything is played.
        if (layout.moves.empty()) {
            record["error"] = layout.file.string() + ": the solver finds no order";
            return std::nullopt;
        }
        return layout;
    } catch (const ContentError& error) {
        // Only content errors become part of the record; other exceptions pass through and end the
        // run.
        record["error"] = error.what();
        return std::nullopt;
    }
}

bool Campaign::Play(const std::optional<Layout>& layout, const json& built, const std::string& builtField,
                    json& record) {
    // Set first, so that each early return below leaves a failed record.
    record["result"] = "failed";
    if (!built.value("ok", false)) {
        record["error"] = "the game did not build it: " + built.dump();
        return false;
    }
    record["built"] = built.value(builtField, json());
    record["mode"] = built.value("mode", json());
    record["totalCars"] = built.value("totalCars", json());
    // LoadLayout has already put the reason in the record.
    if (!layout) {
        return false;
    }
    // The moves are valid only for the layout they were solved for, so both the index and the
    // number of cars must match before a car is touched.
    if (record["built"] != record["index"] || record["totalCars"] != layout->cars) {
        record["error"] = "the game built " + builtField + " " + record["built"].dump() + " with " +
                          record["totalCars"].dump() + " cars, not the layout's " +
                          std::to_string(layout->cars);
        return false;
    }
    PassTutorials(built);
    // Taken after the tutorial clicks, so "seconds" covers the player's moves alone.
    const long long start = mGame.Frame();
    LevelPlayer player(mGame, *layout, mHeld);
    const std::string failure = player.Play();
    const json& last = player.LastState();
    record["seconds"] = static_cast<double>(mGame.Frame() - start) / kFramesPerSecond;
    record["lose"] = last.value("isLose", false);
    record["levelAfter"] = last.value("level", json());
    record["savedAfter"] = SavedLevel();
    if (!failure.empty()) {
        // The game's own lose flag separates a lost level from one where the bot got stuck or was
        // refused.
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
