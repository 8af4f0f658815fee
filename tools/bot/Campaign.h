#pragma once

#include "tools/bot/BotReport.h"
#include "tools/bot/GameSession.h"
#include "tools/bot/HoldTally.h"
#include "tools/bot/Layout.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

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

    // Challenges first to last, each built by `challenge-start`.
    void PlayChallenges(int first, int last);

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

    GameSession& mGame;
    std::filesystem::path mAssets;
    BotReport& mReport;
    HoldTally mHeld;
};
