/*
 * Lets a script read the skin shop and work its controls. Run picks an action by the first word,
 * the action goes through the canvas, the shop or a button's onClick, and Answer adds to the fresh
 * state whether the press was taken. A press the shop's covers or locks would swallow is thus a
 * normal reply with taken false, while words that make no sense give an error. State reads the
 * saved values first and the live shop after that, so it still has something to say when there is
 * no shop.
 */
#include "game/scene/ShopAutomation.h"

#include "engine/prefs/Preferences.h"
#include "game/common/SavedKeys.h"
#include "game/core/DataGame.h"
#include "game/meta/ShopManager.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/ShowHide.h"

#include <array>
#include <string>
#include <string_view>

namespace {

using ShopType = ShopManager::ShopType;

// Ties the word of a tab to its shop type and to the member function that opens it.
struct TabName {
    std::string_view name;
    ShopType type;
    void (ShopManager::*open)();
};

// State looks up the open tab's name with the shop type as index, so the rows must stand in the
// order of the enum's values. The dialog shows its tabs in another order: car, man, envi, trail.
constexpr std::array<TabName, 4> kTabs = {{{"car", ShopType::Car, &ShopManager::OpenShopCar},
                                           {"trail", ShopType::Trail, &ShopManager::OpenShopTrail},
                                           {"man", ShopType::Man, &ShopManager::OpenShopMan},
                                           {"envi", ShopType::Envi, &ShopManager::OpenShopEnvi}}};

// Looks at the button's own switch and not at its parents, so a cover reads the same whether the
// dialog is open or closed.
bool Shown(const rr::Ref<rr::Button>& button) {
    return button && button->GetGameObject().ActiveSelf();
}

bool Interactable(const rr::Ref<rr::Button>& button) {
    return button && button->interactable;
}

// A press on a purchase: the not-available state over it takes the press, a
// button that is not interactable swallows it; otherwise it clicks.
bool Press(const rr::Ref<rr::Button>& button, const rr::Ref<rr::Button>& cover) {
    if (Shown(cover) || !Interactable(button)) {
        return false;
    }
    // Goes through the click event rather than calling the shop, so whatever is attached to the
    // button runs as it would for a tap.
    button->onClick.Invoke();
    return true;
}

nlohmann::json Slot(const ItemShop& item) {
    return {{"id", item.id},
            {"name", item.txtName ? item.txtName->text : ""},
            {"locked", item.IsLocked()},
            {"chosen", item.IsChosen()},
            {"tick", item.IsTicked()}};
}

// The state is read after the action, so one reply shows both whether the press was taken and what
// it led to.
rr::AutomationReply Answer(bool taken) {
    nlohmann::json state = ShopAutomation::State();
    state["taken"] = taken;
    return rr::AutomationReply::Ok(std::move(state));
}

// The dialog is opened before the tab is looked at, as a player has to do it. An unknown tab
// therefore gives an error with the shop already open on the tab it chose itself.
rr::AutomationReply Open(ShopManager& shop, const rr::AutomationServer::Arguments& args) {
    CanvasManager::instance->OpenShop();
    if (args.size() < 2) {
        return Answer(true);
    }
    for (const TabName& tab : kTabs) {
        if (args[1] == tab.name) {
            (shop.*tab.open)();
            return Answer(true);
        }
    }
    return rr::AutomationReply::Error("shop open: unknown tab '" + args[1] + "' (car, man, envi or trail)");
}

rr::AutomationReply Equip(const ShopManager& shop, const std::string& word) {
    // stoi throws both for text without a number and for one too large for an int; either ends in
    // the error.
    int id = -1;
    try {
        id = std::stoi(word);
    } catch (const std::exception&) {
        return rr::AutomationReply::Error("shop equip takes a slot number, not '" + word + "'");
    }
    ItemShop* item = shop.GetItem(id);
    // Slots that are switched off are not on the open tab, so they are treated like numbers that
    // do not exist.
    if (item == nullptr || !item->GetGameObject().ActiveSelf()) {
        return rr::AutomationReply::Error("shop equip: the open tab has no slot " + word);
    }
    // The lock over a skin not owned takes the tap.
    if (item->IsLocked()) {
        return Answer(false);
    }
    item->btnChoose->onClick.Invoke();
    return Answer(true);
}

} // namespace

// Safe to call without a shop: the saved coins and skins in use are filled in first, and the reply
// ends there.
nlohmann::json ShopAutomation::State() {
    rr::Preferences& prefs = rr::Preferences::Shared();
    nlohmann::json state = {{"coins", prefs.GetInt(SavedKeys::COIN)},
                            {"adsShop", prefs.GetInt(SavedKeys::ADS_SHOP)},
                            {"inUse",
                             {{"car", prefs.GetInt(SavedKeys::CAR)},
                              {"man", prefs.GetInt(SavedKeys::MAN)},
                              {"envi", prefs.GetInt(SavedKeys::ENVI)},
                              {"trail", prefs.GetInt(SavedKeys::TRAIL)}}}};
    const ShopManager* shop = ShopManager::instance;
    if (shop == nullptr) {
        return state;
    }
    state["open"] =
        CanvasManager::instance != nullptr && ShowHide::IsShown(CanvasManager::instance->dialogShop);
    state["tab"] = kTabs[static_cast<std::size_t>(shop->_shopType)].name;
    state["price"] = shop->price;
    state["priceText"] = shop->txtCoin ? shop->txtCoin->text : "";
    state["itemLeft"] = shop->itemLeft;
    // These two tell whether the button itself is enabled, and the two below whether its cover is
    // up. Press needs the first true and the second false.
    state["buy"] = Interactable(shop->btnBuy);
    state["ads"] = Interactable(shop->btnAds);
    state["cannotBuy"] = Shown(shop->btnCannotBuy);
    state["cannotAds"] = Shown(shop->btnCannotAds);
    state["unlocking"] = shop->IsUnlocking();
    state["steps"] = shop->ShuffleSteps();
    state["hideBanner"] = ShowHide::IsShown(shop->hideBanner);
    nlohmann::json slots = nlohmann::json::array();
    // Inactive slots are left out, so a position in this array need not equal the slot's id; equip
    // takes the id.
    for (int id = 0; id < shop->ItemCount(); ++id) {
        const ItemShop* item = shop->GetItem(id);
        if (item != nullptr && item->GetGameObject().ActiveSelf()) {
            slots.push_back(Slot(*item));
        }
    }
    state["slots"] = std::move(slots);
    return state;
}

rr::AutomationReply ShopAutomation::Run(const rr::AutomationServer::Arguments& args) {
    ShopManager* shop = ShopManager::instance;
    if (shop == nullptr || CanvasManager::instance == nullptr) {
        return rr::AutomationReply::Error("shop: the game scene has no shop");
    }
    if (args.empty()) {
        return rr::AutomationReply::Ok(State());
    }
    const std::string& verb = args[0];
    // open is matched without a word count because its tab is optional; the other verbs check
    // theirs, so a surplus word ends in the usage error.
    if (verb == "open") {
        return Open(*shop, args);
    }
    if (args.size() == 1 && verb == "close") {
        CanvasManager::instance->CloseShop();
        return Answer(true);
    }
    if (args.size() == 1 && verb == "buy") {
        return Answer(Press(shop->btnBuy, shop->btnCannotBuy));
    }
    if (args.size() == 1 && verb == "ads") {
        return Answer(Press(shop->btnAds, shop->btnCannotAds));
    }
    if (args.size() == 2 && verb == "equip") {
        return Equip(*shop, args[1]);
    }
    return rr::AutomationReply::Error(
        "shop: unknown words (shop [open [car|man|envi|trail] | close | buy | ads | "
        "equip N])");
}
