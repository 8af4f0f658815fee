/*
 * Lets a script operate the prize chest and read it back as JSON. Run picks the verb, Press
 * invokes a button's listeners if the button is usable, and Rate replaces the chest's draw
 * function. Commands that act answer with a fresh State plus a "taken" flag. Opening goes through
 * CanvasManager and must come first, as the other verbs need a ChestManager.
 */
#include "game/scene/ChestAutomation.h"

#include "game/core/DataGame.h"
#include "game/meta/ChestManager.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/ShowHide.h"

#include <array>
#include <string>
#include <string_view>

namespace {

// Indexed by the numeric value of a prize's skin type, so the order must match that enum and the
// values must stay within 0 to 3.
constexpr std::array<std::string_view, 4> kKindNames = {"car", "man", "envi", "trail"};

bool Interactable(const rr::Ref<rr::Button>& button) {
    // ActiveInHierarchy also takes the parents into account, so a button inside a hidden dialog
    // counts as not usable.
    return button && button->interactable && button->GetGameObject().ActiveInHierarchy();
}

// Returns whether the press was accepted. A refused press runs no listener.
bool Press(const rr::Ref<rr::Button>& button) {
    if (!Interactable(button)) {
        return false;
    }
    button->onClick.Invoke();
    return true;
}

nlohmann::json Prize(const ChestManager& chest) {
    nlohmann::json prize = {{"type", chest.prizeType == PrizeType::SKINS ? "skin" : "coins"},
                            {"text", chest.txtPrize ? chest.txtPrize->text : ""}};
    if (chest.prizeType == PrizeType::COINS) {
        prize["coins"] = chest.coinPrize;
    } else if (const ChestItem* card = chest.itemPrize.Get()) {
        prize["kind"] = kKindNames[static_cast<std::size_t>(card->prize.GetSkinType())];
        prize["id"] = card->prize.GetIndex();
    }
    return prize;
}

// A swallowed press is still an Ok reply; scripts have to look at "taken" to tell it from one that
// worked.
rr::AutomationReply Answer(bool taken) {
    nlohmann::json state = ChestAutomation::State();
    state["taken"] = taken;
    return rr::AutomationReply::Ok(std::move(state));
}

rr::AutomationReply Rate(ChestManager& chest, const std::string& word) {
    if (word == "off") {
        chest.drawRate = nullptr;
        return Answer(true);
    }
    // Starts outside the valid range, so text that stof cannot read keeps -1 and ends in the error
    // reply below.
    float rate = -1.0f;
    try {
        rate = std::stof(word);
    } catch (const std::exception&) {
    }
    // Written as a negated range test so that NaN is refused too: "nan" parses, but both
    // comparisons are false for it. The ends 0 and 1 are accepted.
    if (!(rate >= 0.0f && rate <= 1.0f)) {
        return rr::AutomationReply::Error("chest rate takes a number in [0, 1] or off, not '" + word + "'");
    }
    // The rate is captured by value because the function outlives this call and stays in place
    // until it is replaced or switched off.
    chest.drawRate = [rate] {
        return rate;
    };
    return Answer(true);
}

} // namespace

// Can be called at any time: without screens the dialog counts as closed, without a DataGame the
// tickets read 0, and without a chest the reply ends after those two fields.
nlohmann::json ChestAutomation::State() {
    const CanvasManager* screens = CanvasManager::instance;
    nlohmann::json state = {
        {"open", screens != nullptr && ShowHide::IsShown(screens->dialogChest)},
        {"tickets", DataGame::instance != nullptr ? DataGame::instance->GetCurrentTicket() : 0}};
    const ChestManager* chest = ChestManager::instance;
    if (chest == nullptr) {
        return state;
    }
    const AnimChest* anim = chest->animChest.Get();
    state["roll"] = Interactable(chest->btnRoll);
    state["ads"] = Interactable(chest->btnAds);
    state["close"] = Interactable(chest->btnClose);
    state["busy"] = chest->IsBusy();
    // The crate is reported when the animation object is active and the crate inside it is shown
    // too; either one hidden gives false.
    state["crate"] = anim != nullptr && anim->GetGameObject().ActiveSelf() && ShowHide::IsShown(anim->crate);
    state["card"] = ShowHide::IsShown(chest->dialogPrize);
    state["prize"] = Prize(*chest);
    return state;
}

rr::AutomationReply ChestAutomation::Run(const rr::AutomationServer::Arguments& args) {
    CanvasManager* screens = CanvasManager::instance;
    if (screens == nullptr) {
        return rr::AutomationReply::Error("chest: the game scene has no screens");
    }
    if (args.empty()) {
        return rr::AutomationReply::Ok(State());
    }
    const std::string& verb = args[0];
    // Handled ahead of the chest lookup, since showing the dialog is what brings the chest into
    // being.
    if (args.size() == 1 && verb == "open") {
        screens->OpenLuckyChest();
        return Answer(true);
    }
    // The chest exists once its dialog has been shown.
    ChestManager* chest = ChestManager::instance;
    if (chest == nullptr) {
        return rr::AutomationReply::Error("chest: open the chest first (chest open)");
    }
    // Each verb is matched together with its exact word count, so surplus words such as 'close
    // now' fall through to the usage error.
    if (args.size() == 1 && verb == "close") {
        return Answer(Press(chest->btnClose));
    }
    if (args.size() == 1 && verb == "roll") {
        return Answer(Press(chest->btnRoll));
    }
    if (args.size() == 1 && verb == "ads") {
        return Answer(Press(chest->btnAds));
    }
    if (args.size() == 1 && verb == "claim") {
        return Answer(Press(chest->btnClaim));
    }
    if (args.size() == 2 && verb == "rate") {
        return Rate(*chest, args[1]);
    }
    return rr::AutomationReply::Error(
        "chest: unknown words (chest [open | close | roll | ads | claim | rate R|off])");
}
