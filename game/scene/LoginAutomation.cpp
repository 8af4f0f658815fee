/*
 * Reports the daily login dialog as JSON and can close it. State joins two sources: the saved
 * preferences, read in every case, and the live DailyLoginManager, whose values and cards are
 * added only when an instance exists. Run makes any requested close first, then answers with
 * State.
 */
#include "game/scene/LoginAutomation.h"

#include "engine/prefs/Preferences.h"
#include "game/common/SavedKeys.h"
#include "game/meta/DailyLoginManager.h"
#include "game/ui/CanvasManager.h"

#include <string>

namespace {

// Indexed by the numeric value of a card's type, so the order here must follow that enum or cards
// are reported under the wrong name.
constexpr const char* kTypeNames[] = {"COIN", "TICKET", "SKIN"};

// An unset reference counts as not shown.
bool Shown(const rr::Ref<rr::GameObject>& part) {
    return part && part->ActiveSelf();
}

// The icon the card's face shows for what it gives.
std::string Icon(const LoginItem& item) {
    // The first shown part wins, in the order skin, ticket, coin; with none shown the answer is an
    // empty string.
    return Shown(item.iconSkin)     ? "skin"
           : Shown(item.iconTicket) ? "ticket"
           : Shown(item.iconCoin)   ? "coin"
                                    : "";
}

nlohmann::json Card(const LoginItem& item) {
    return {{"name", item.txtName ? item.txtName->text : ""},
            {"type", kTypeNames[static_cast<int>(item.type)]},
            {"prize", item.prize},
            {"icon", Icon(item)},
            {"gives", item.txtPrize ? item.txtPrize->text : ""},
            {"claimed", Shown(item.claimed)},
            {"today", Shown(item.today)},
            {"anim", item.IsAnimated()}};
}

} // namespace

nlohmann::json LoginAutomation::State() {
    rr::Preferences& prefs = rr::Preferences::Shared();
    nlohmann::json state = {
        {"open", CanvasManager::instance != nullptr && CanvasManager::instance->IsLoginOpen()},
        {"day", prefs.GetInt(SavedKeys::DAY, 1)},
        {"timeLeft", prefs.GetFloat(SavedKeys::DAILY_TIME_LEFT)},
        {"stamp", prefs.GetString(SavedKeys::DAILY_TIME)}};
    const DailyLoginManager* manager = DailyLoginManager::instance;
    // Without a manager the reply stops at the four keys above; curDay, claiming, timer and cards
    // are absent rather than null, so a script must test for them.
    if (manager == nullptr) {
        return state;
    }
    state["curDay"] = manager->curDay;
    state["claiming"] = manager->IsClaiming();
    state["timer"] =
        manager->cowntDown && manager->cowntDown->timerText ? manager->cowntDown->timerText->text : "";
    nlohmann::json cards = nlohmann::json::array();
    for (const rr::Ref<LoginItem>& card : manager->Cards()) {
        // Empty references are skipped, so the array can be shorter than the manager's list and an
        // index need not match the card's place there.
        if (const LoginItem* item = card.Get()) {
            cards.push_back(Card(*item));
        }
    }
    state["cards"] = std::move(cards);
    return state;
}

rr::AutomationReply LoginAutomation::Run(const rr::AutomationServer::Arguments& args) {
    if (!args.empty()) {
        if (args[0] != "close") {
            return rr::AutomationReply::Error("login: unknown argument '" + args[0] + "' (login [close])");
        }
        // Closing a dialog that is not open does nothing and still answers Ok, so a script may
        // send close at any time.
        if (CanvasManager::instance != nullptr && CanvasManager::instance->IsLoginOpen()) {
            CanvasManager::instance->OpenLogin(false);
        }
    }
    return rr::AutomationReply::Ok(State());
}
