/*
 * Drives the race from text commands and reports it as JSON. Register hands Run to the server; Run
 * picks a helper by the first word, the helper acts through the race and canvas singletons, and a
 * success answers with the full state as it stands afterwards, while a refusal answers with an
 * error text. The state is gathered anew from the live scene objects on each call, so nothing is
 * kept here between commands. Run checks both singletons before anything else, because State and
 * the helpers dereference them unchecked.
 */
#include "game/scene/RaceAutomation.h"

#include "engine/app/AutomationServer.h"
#include "game/modes/RushModeManager.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/ShowHide.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Arguments = rr::AutomationServer::Arguments;

// A reference that is not set reads as an empty string, so an unwired label does not stop the
// state from being reported.
std::string Label(const rr::Ref<rr::Text>& text) {
    return text ? text->text : std::string();
}

// Asks for the whole parent chain, so a dialog that is itself switched on but sits under an
// inactive parent counts as not shown. An unset reference counts the same.
bool Shown(const rr::Ref<rr::GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

// A missing runner becomes a JSON null, which keeps its place in the bots array, so entry i still
// belongs to race.bots[i]. The x is local to the icon's parent.
nlohmann::json RunnerState(const Runner* runner) {
    if (runner == nullptr) {
        return nullptr;
    }
    const rr::Transform& icon = runner->GetTransform();
    return {{"name", runner->runnerName},     {"level", runner->level},
            {"rank", runner->rank},           {"x", icon.LocalPosition().x},
            {"sibling", icon.SiblingIndex()}, {"badge", Label(runner->badgeText)}};
}

// Gives the index of the first medal that is switched on, or -1 when none is: with just the second
// one active the result is 1. ActiveSelf ignores the dialog around it, so a closed prize dialog
// does not change the answer.
int ShownMedal(const RushModeManager& race) {
    for (std::size_t i = 0; i < race.medals.size(); ++i) {
        if (race.medals[i] && race.medals[i]->ActiveSelf()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

nlohmann::json PrizeState(const RushModeManager& race) {
    const CanvasManager& canvas = *CanvasManager::instance;
    nlohmann::json skin = nullptr;
    // Without a prize card the skin stays null rather than showing a made-up type and index.
    if (const ChestItem* card = race.itemPrize.Get()) {
        skin = {{"type", static_cast<int>(card->prize.GetSkinType())}, {"index", card->prize.GetIndex()}};
    }
    return {{"open", Shown(canvas.dialogRacePrize)},
            {"racePrize", race.racePrize == RushModeManager::RacePrize::SKIN ? "SKIN" : "COIN"},
            {"textRank", Label(race.textRank)},
            {"textClaim", Label(race.textClaim)},
            {"medal", ShownMedal(race)},
            {"sprite", race.prizeImage ? race.prizeImage->sprite : 0u},
            {"skin", std::move(skin)}};
}

rr::AutomationReply Reply() {
    return rr::AutomationReply::Ok(RaceAutomation::State());
}

rr::AutomationReply Start() {
    CanvasManager& canvas = *CanvasManager::instance;
    // The button belongs to the introduction, so a start is refused while that dialog is not on
    // screen.
    if (!Shown(canvas.dialogRaceIntro)) {
        return rr::AutomationReply::Error("race start presses the introduction's button: open it first");
    }
    canvas.OpenRaceInfor(true);
    return Reply();
}

rr::AutomationReply Step(RushModeManager& race, const Arguments& args) {
    if (!race.IsRunning()) {
        return rr::AutomationReply::Error("race step needs a running race");
    }
    // -1 is passed on when no step is named. A word that is not a number, or one too large for an
    // int, makes stoi throw and ends in the error before the race is touched.
    int level = -1;
    if (args.size() == 2) {
        try {
            level = std::stoi(args[1]);
        } catch (const std::exception&) {
            return rr::AutomationReply::Error("race step takes a step from 1 to 15, not '" + args[1] + "'");
        }
    }
    race.SetRunnerRank(level);
    return Reply();
}

// Checks the whole list before it changes anything, so a refused call leaves the profiles as they
// were. The words after the first are indices into race.datas: with 20 profiles 0 to 19 pass, and
// "3 3 5 7" fails at the second 3.
rr::AutomationReply Bots(RushModeManager& race, const Arguments& args) {
    const int count = static_cast<int>(race.datas.Datas.size());
    std::vector<int> picked;
    for (std::size_t i = 1; i < args.size(); ++i) {
        int index = -1;
        try {
            index = std::stoi(args[i]);
        } catch (const std::exception&) {
            index = -1;
        }
        // An unreadable word arrives here as -1 and fails the same range check as a real negative
        // number.
        if (index < 0 || index >= count || std::find(picked.begin(), picked.end(), index) != picked.end()) {
            return rr::AutomationReply::Error("race bots takes four different profiles from 0 to " +
                                              std::to_string(count - 1));
        }
        picked.push_back(index);
    }
    // Comparing the counts here also guarantees that race.bots[i] exists for each profile picked.
    if (picked.size() != race.bots.size() || !race.IsRunning()) {
        return rr::AutomationReply::Error("race bots pins the four profiles of a running race");
    }
    // Profile i goes to bot i, so botLevel and bots stay parallel.
    race.botLevel.clear();
    for (std::size_t i = 0; i < picked.size(); ++i) {
        race.botLevel.push_back(race.datas.GetItem(picked[i]));
        race.bots[i]->SetName(race.botLevel.back().name, RushModeManager::kPlayerName);
    }
    return Reply();
}

rr::AutomationReply Run(const Arguments& args) {
    RushModeManager* race = RushModeManager::instance;
    if (race == nullptr || CanvasManager::instance == nullptr) {
        return rr::AutomationReply::Error("the game has no race");
    }
    if (args.empty()) {
        return Reply();
    }
    const std::string& word = args[0];
    // The size is part of the match: a known word with a surplus one falls through to the usage
    // error at the end and does nothing.
    if (word == "open" && args.size() == 1) {
        CanvasManager::instance->OpenRaceIntro(true);
        return Reply();
    }
    if (word == "start" && args.size() == 1) {
        return Start();
    }
    if (word == "step" && args.size() <= 2) {
        return Step(*race, args);
    }
    if (word == "bots") {
        return Bots(*race, args);
    }
    if (word == "claim" && args.size() == 1) {
        if (!Shown(CanvasManager::instance->dialogRacePrize)) {
            return rr::AutomationReply::Error("race claim needs the prize dialog up");
        }
        race->GetPrize();
        return Reply();
    }
    return rr::AutomationReply::Error("race takes no words, open, start, step [N], bots I J K L or claim");
}

} // namespace

// Needs both singletons to exist, which Run has checked by then; a caller from elsewhere must do
// so itself. References inside them may be unset and then give null, zero, false or empty text.
nlohmann::json RaceAutomation::State() {
    const RushModeManager& race = *RushModeManager::instance;
    const CanvasManager& canvas = *CanvasManager::instance;
    nlohmann::json bots = nlohmann::json::array();
    for (const rr::Ref<Runner>& bot : race.bots) {
        bots.push_back(RunnerState(bot.Get()));
    }
    nlohmann::json drawn = nlohmann::json::array();
    for (const ScriptableRushModeData& profile : race.botLevel) {
        drawn.push_back(profile.name);
    }
    const rr::GameObject* light = race.prizeLight.Get();
    return {{"intro", Shown(canvas.dialogRaceIntro)},
            {"lightAngle", light != nullptr ? light->GetTransform().LocalEulerAngles().z : 0.0f},
            {"running", race.IsRunning()},
            {"updating", race.IsUpdating()},
            {"curLevel", race.curLevel},
            {"textLevel", Label(race.textLevel)},
            {"textLevelShown", race.textLevel && race.textLevel->GetGameObject().ActiveSelf()},
            {"panelY", race.dialogRace ? race.dialogRace->GetTransform().LocalPosition().y : 0.0f},
            {"profiles", std::move(drawn)},
            {"player", RunnerState(race.player.Get())},
            {"bots", std::move(bots)},
            {"standings",
             [&race] {
                 nlohmann::json rows = nlohmann::json::array();
                 for (const rr::Ref<rr::Text>& row : race.standings) {
                     rows.push_back(Label(row));
                 }
                 return rows;
             }()},
            {"prize", PrizeState(race)}};
}

void RaceAutomation::Register(rr::AutomationServer& server) {
    // The longest form is bots with its four profiles, five words, which is the upper bound given
    // here.
    server.Register("race", "race [open|start|step [N]|bots I J K L|claim]", 0, 5, Run);
}
