#pragma once

#include "tools/bot/BotReport.h"
#include "tools/bot/GameSession.h"
#include "tools/bot/HoldTally.h"
#include "tools/bot/Layout.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// Plays layouts one after another in one game session, the way a player
// moves through the game, and reports each. A layout the bot cannot play is
// reported and the run goes on with the next.
class Campaign {
public:
    Campaign(GameSession& game, std::filesystem::path assets, BotReport& report);

    // Normal levels first to last, from the saved "LEVEL" set to first; after
    // a win the next one comes from the win screen's claim button, clicked.
    // A level not won moves the saved level on by hand (and `level-next`).
    // Ends with a "next" record: the level built after the last.
    void PlayLevels(int first, int last);

    // Plays the normal level in play (the game's answer `state`, which it
    // replaces with the next level's) as the layout of template index: to the
    // win and its claim, or, not won, on to the next saved level by hand.
    bool PlayLevel(int index, nlohmann::json& state);

    // Challenges first to last, each built by `challenge-start`.
    void PlayChallenges(int first, int last);

    // Challenge n as a player reaches it: the mode dialog, the list, the row's
    // buy button when it is for sale, its play button for a heart, the
    // challenge's clock and moves, the win screen's claim, then back to the
    // normal level. An empty heart pool is refilled by hand first: the bot
    // does not sit out the recovery. One "challenge" record.
    bool PlayChallengeFromList(int n);

    // The rows of the challenge list a player can open now (bought or for
    // sale, unlocked by the saved level).
    std::vector<int> OpenChallenges();

    // A race from the mode dialog for a heart, then normal levels under its
    // board, each won one a step, until a runner ends it (its prize claimed)
    // or maxLevels are played (then it is left from the notice); answers how
    // many were. One "level" record each.
    int PlayRace(int maxLevels);

    // Sets the saved "LEVEL"; false (reported) when the game refuses.
    bool SetSavedLevel(int level);

    const HoldTally& Held() const { return mHeld; }

private:
    // The device online, before the first layout.
    void Prepare();
    // Takes the win screen's plain claim as a player does and answers the
    // state of the next level it builds.
    nlohmann::json ClaimAndGoOn();
    // Clicks past a tutorial that holds play at the level just built.
    void PassTutorials(const nlohmann::json& built);
    // The layout of a shipped file, or nullopt with the reason in the record.
    std::optional<Layout> LoadLayout(const std::string& folder, const std::string& kind, int index,
                                     nlohmann::json& record) const;
    // Plays the layout the game just built (its answer `built`) into the
    // record: what was built, the result, the game time and the saved level
    // after; true when won.
    bool Play(const std::optional<Layout>& layout, const nlohmann::json& built, const std::string& builtField,
              nlohmann::json& record);
    nlohmann::json SavedLevel();
    // The mode dialog opened from the HUD and its button pressed; false when
    // the button is not there to press.
    bool OpenFromModeDialog(const std::string& button);
    void RefillHearts();
    // Waits up to seconds of game time for the control at path to show, then
    // clicks it; false when it never showed.
    bool ClickWhenShown(const std::string& path, double seconds);

    GameSession& mGame;
    std::filesystem::path mAssets;
    BotReport& mReport;
    HoldTally mHeld;
};
