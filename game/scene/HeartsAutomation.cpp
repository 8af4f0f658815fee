/*
 * Answers the hearts command with JSON read from the saved heart values and the two mode displays,
 * and can spend a heart on request. Run checks the words and hands a spend to Spend, which picks
 * the named mode's display and passes the other one along with the more-lives offer. Both success
 * paths end in State, so the reply to a spend is read after SpendHeart has returned.
 */
#include "game/scene/HeartsAutomation.h"

#include "engine/app/AutomationServer.h"
#include "engine/prefs/Preferences.h"
#include "game/common/SavedKeys.h"
#include "game/modes/CountDownChallenge.h"
#include "game/modes/CountDownRushMode.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/MoreLives.h"
#include "game/ui/ShowHide.h"

#include <string>

namespace {

// A display that has been shown: its cached count and its two labels.
nlohmann::json Display(const HeartCountDown* display) {
    // A null pointer becomes JSON null, which a script can tell from an existing but inactive
    // display: that one is an object with shown false.
    if (display == nullptr) {
        return nullptr;
    }
    const auto label = [](const rr::Ref<rr::Text>& text) {
        return text ? text->text : std::string();
    };
    return {{"shown", display->GetGameObject().ActiveInHierarchy()},
            {"heart", display->GetHeart()},
            {"count", label(display->curHeartTxt)},
            {"timer", label(display->timerText)}};
}

rr::AutomationReply Spend(const std::string& mode) {
    const bool race = mode == "race";
    if (!race && mode != "challenge") {
        return rr::AutomationReply::Error("hearts spend takes challenge or race, not '" + mode + "'");
    }
    // The casts give both arms one common type; pointers to the two mode classes could not
    // otherwise meet in a conditional expression.
    HeartCountDown* own = race ? static_cast<HeartCountDown*>(CountDownRushMode::instance)
                               : static_cast<HeartCountDown*>(CountDownChallenge::instance);
    HeartCountDown* other = race ? static_cast<HeartCountDown*>(CountDownChallenge::instance)
                                 : static_cast<HeartCountDown*>(CountDownRushMode::instance);
    CanvasManager* canvas = CanvasManager::instance;
    MoreLives* offer = canvas != nullptr && canvas->dialogMoreLives
                           ? canvas->dialogMoreLives->GetComponent<MoreLives>()
                           : nullptr;
    // A non-null offer can only come from a non-null canvas, so this check also covers the pointer
    // the continuation captures. The other display may still be null and is passed on as it is.
    if (own == nullptr || offer == nullptr) {
        return rr::AutomationReply::Error("the " + mode + " screen's heart display has not been shown yet");
    }
    // The mode's own start is the continuation; here it only lifts the block.
    own->SpendHeart(other, *offer, [canvas] { ShowHide::Set(canvas->hidePanel, false); });
    return rr::AutomationReply::Ok(HeartsAutomation::State());
}

rr::AutomationReply Run(const rr::AutomationServer::Arguments& args) {
    if (args.empty()) {
        return rr::AutomationReply::Ok(HeartsAutomation::State());
    }
    // A lone "spend" is refused here too, before args[1] is read.
    if (args.size() != 2 || args[0] != "spend") {
        return rr::AutomationReply::Error("hearts takes no words or 'spend challenge|race'");
    }
    return Spend(args[1]);
}

} // namespace

nlohmann::json HeartsAutomation::State() {
    rr::Preferences& prefs = rr::Preferences::Shared();
    return {{"heart", prefs.GetInt(SavedKeys::HEART)},
            {"timeLeft", prefs.GetFloat(SavedKeys::HEART_TIME_LEFT)},
            {"challenge", Display(CountDownChallenge::instance)},
            {"race", Display(CountDownRushMode::instance)}};
}

void HeartsAutomation::Register(rr::AutomationServer& server) {
    server.Register("hearts", "hearts [spend challenge|race]", 0, 2, Run);
}
