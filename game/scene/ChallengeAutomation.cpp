/*
 * Reports the challenge mode as JSON and drives a row's play and buy actions for scripts. Run
 * checks that the controller exists and that the words are well formed, Press finds the row and
 * applies its lock and buy rules, and State takes the snapshot that both send back. Nothing is
 * cached here: the data comes from ChallengeManager, its rows and the saved game at the moment of
 * the call.
 */
#include "game/scene/ChallengeAutomation.h"

#include "engine/app/AutomationServer.h"
#include "game/core/DataGame.h"
#include "game/modes/Challenge.h"
#include "game/modes/ChallengeManager.h"

#include <string>

namespace {

std::string Label(const rr::Ref<rr::Text>& text) {
    return text ? text->text : std::string();
}

bool Shown(const rr::Ref<rr::GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

// Saved flags and what the row displays go side by side, so a script can notice when they
// disagree. DataGame::instance must exist, as it is dereferenced unchecked. ActiveSelf reads the
// object's own flag, so the buttons report the same while the list is closed.
nlohmann::json Row(const Challenge& row) {
    const DataGame& saved = *DataGame::instance;
    return {{"challengeNum", row.challengeNum},
            {"time", row.time},
            {"move", row.move},
            {"cost", row.cost},
            {"prize", row.prize},
            {"bought", saved.GetChallengeBuy(row.challengeNum)},
            {"reward", saved.GetChallengeReward(row.challengeNum)},
            {"buyShown", row.btnBuy && row.btnBuy->GetGameObject().ActiveSelf()},
            {"locked", row.lockLevel && row.lockLevel->ActiveSelf()},
            {"lockText", Label(row.lockLevelText)}};
}

rr::AutomationReply Press(const std::string& action, const std::string& number) {
    ChallengeManager* manager = ChallengeManager::instance;
    int n = -1;
    try {
        n = std::stoi(number);
    } catch (const std::exception&) {
        // Text that is no number, or too large for an int, becomes -1; the error reply below then
        // depends on ItemAt returning null for it.
        n = -1;
    }
    Challenge* row = manager != nullptr ? manager->ItemAt(n) : nullptr;
    if (row == nullptr) {
        return rr::AutomationReply::Error("challenge " + action + " takes a row from 0 to " +
                                          std::to_string(ChallengeManager::MAX_CHALLENGE - 1) + ", not '" +
                                          number + "'");
    }
    // Only what a finger could press: the lock covers the row, and the buy
    // button stands over play until the challenge is bought.
    const bool buyShown = row->btnBuy && row->btnBuy->GetGameObject().ActiveSelf();
    // Tested before the action is looked at, so a locked row refuses play and buy alike.
    if (row->lockLevel && row->lockLevel->ActiveSelf()) {
        return rr::AutomationReply::Error("challenge " + number + " is locked");
    }
    if (action == "play") {
        if (buyShown) {
            return rr::AutomationReply::Error("challenge " + number + " is not bought");
        }
        row->InitChallenge();
    } else {
        if (!buyShown) {
            return rr::AutomationReply::Error("challenge " + number + " is bought already");
        }
        row->BuyChallenge();
    }
    // Taken after the action, so the reply already carries what the press changed.
    return rr::AutomationReply::Ok(ChallengeAutomation::State());
}

rr::AutomationReply Run(const rr::AutomationServer::Arguments& args) {
    // State dereferences the controller, so this check has to come before both paths that lead
    // there.
    if (ChallengeManager::instance == nullptr) {
        return rr::AutomationReply::Error("the challenge controller has not had its first frame yet");
    }
    if (args.empty()) {
        return rr::AutomationReply::Ok(ChallengeAutomation::State());
    }
    // The size is compared first, and a single word such as 'play' is refused here, so Press can
    // rely on having both words.
    if (args.size() != 2 || (args[0] != "play" && args[0] != "buy")) {
        return rr::AutomationReply::Error("challenge takes no words, 'play N' or 'buy N'");
    }
    return Press(args[0], args[1]);
}

} // namespace

// Precondition: ChallengeManager::instance is set. Run checks this, and a direct caller must do
// the same.
nlohmann::json ChallengeAutomation::State() {
    const ChallengeManager& manager = *ChallengeManager::instance;
    nlohmann::json rows = nlohmann::json::array();
    for (int n = 0; n < ChallengeManager::MAX_CHALLENGE; ++n) {
        // Missing rows are skipped, so a row's place in the array need not equal its n.
        if (const Challenge* row = manager.ItemAt(n)) {
            rows.push_back(Row(*row));
        }
    }
    // Both parts are needed: the challenge controller must be the current GameManager and also be
    // in challenge mode.
    return {{"running", GameManager::instance == &manager && manager.mode == GameManager::Mode::CHALLENGE},
            {"challengeNum", manager.challengeNum},
            {"time", manager.time},
            {"move", manager.move},
            {"prize", manager.prize},
            {"levelCoin", manager.levelCoin},
            {"clock", static_cast<bool>(manager.countDownIE)},
            {"condition", Shown(manager.condition)},
            {"timer", Label(manager.timerText)},
            {"moves", Label(manager.moveText)},
            {"rows", std::move(rows)}};
}

void ChallengeAutomation::Register(rr::AutomationServer& server) {
    server.Register("challenge", "challenge [play N|buy N]", 0, 2, Run);
}
