#pragma once

// The game's screens with the shop on the canvas, over a catalogue whose
// every skin model, trail and decoration carries a marker child "Skin N", so
// a test can tell which skin dresses each car, pedestrian and lot.

#include "engine/base/Random.h"
#include "engine/prefs/Preferences.h"
#include "game/common/SavedKeys.h"
#include "game/meta/ShopManager.h"
#include "tests/game/ui/ScreensFixture.h"

#include <functional>
#include <string>
#include <vector>

inline rr::Template SkinModel(const std::string& name, int skin, bool withAnim = false) {
    rr::TemplateNode root(name + " " + std::to_string(skin));
    rr::TemplateNode& body = root.AddChild("Body");
    body.AddChild("Skin " + std::to_string(skin));
    if (withAnim) {
        body.AddChild("Anim");
    }
    return rr::Template(std::move(root));
}

// The skin marker among the children of part of object ("Body", "Trail"),
// or of object itself when part is empty; -1 if none.
inline int SkinOf(const rr::GameObject& object, std::string_view part = {}) {
    const rr::Transform* found = part.empty() ? &object.GetTransform() : object.GetTransform().Find(part);
    if (found == nullptr) {
        return -1;
    }
    for (const auto& child : found->GetGameObject().Children()) {
        if (child->Name().rfind("Skin ", 0) == 0 && !child->IsDestroyRequested()) {
            return std::stoi(child->Name().substr(5));
        }
    }
    return -1;
}

class ShopTest : public ScreensTest {
protected:
    // A level of two controlled cars and two pedestrians, dressed from a
    // catalogue of every skin, with the shop made and on its car tab.
    void StartShop() {
        rr::Random::InitState(11);
        const TinyLevel level = TinyLevel().Controlled().Walkers(
            {{{.moveX = true, .distance = 1.0f}}, {{.moveZ = true, .distance = 1.0f}}});
        StartPlaying(std::vector<rr::Template>(GameManager::MAX_LEVEL, MakeLevel(0, level)));
        for (int skin = 0; skin < ShopManager::MAX_CAR; ++skin) {
            pool->shortCars.push_back({{SkinModel("Car", skin)}});
            pool->mediumCars.push_back({{SkinModel("Car", skin)}});
            pool->longCars.push_back({{SkinModel("Car", skin)}});
        }
        pool->mans.clear();
        for (int skin = 0; skin < ShopManager::MAX_MAN; ++skin) {
            pool->mans.push_back(SkinModel("Man", skin, true));
        }
        for (int skin = 0; skin < ShopManager::MAX_TRAIL; ++skin) {
            rr::TemplateNode trail("Trail " + std::to_string(skin));
            trail.AddChild("Skin " + std::to_string(skin));
            pool->trails.push_back(rr::Template(std::move(trail)));
        }
        for (Envi& lot : pool->envis) {
            for (int skin = static_cast<int>(lot.envis.size()); skin < ShopManager::MAX_ENVI; ++skin) {
                lot.envis.push_back(MakeDecoration("lot", skin));
            }
        }
        // Plain slots: the icons are the catalogue loader's to test.
        pool->carImg.assign(ShopManager::MAX_CAR, 0);
        pool->manImg.assign(ShopManager::MAX_MAN, 0);
        pool->enviImg.assign(ShopManager::MAX_ENVI, 0);
        pool->trailImg.assign(ShopManager::MAX_TRAIL, 0);
        manager->InitLevel();
        loop->RunFrames(1);
        shop = ShopManager::instance;
    }

    // A tab opened through its opener; through std::invoke, since g++'s
    // null-pointer sanitizer misreads a member-pointer call on a member.
    void OpenTab(void (ShopManager::*open)()) { std::invoke(open, *shop); }

    int Int(std::string_view key) const { return prefs.GetInt(key); }
    void SetInt(std::string_view key, int value) { prefs.SetInt(key, value); }
    bool Owned(std::string_view prefix, int id) const {
        return prefs.GetInt(std::string(prefix) + std::to_string(id)) == 1;
    }
    void Own(std::string_view prefix, int id) { prefs.SetInt(std::string(prefix) + std::to_string(id), 1); }

    // Slots shown on the open tab.
    int ShownSlots() const {
        int shown = 0;
        for (int id = 0; id < shop->ItemCount(); ++id) {
            shown += shop->GetItem(id)->GetGameObject().ActiveSelf() ? 1 : 0;
        }
        return shown;
    }
    // The highlighted slots and the ticked ones.
    std::vector<int> Chosen() const { return Slots(&ItemShop::IsChosen); }
    std::vector<int> Ticked() const { return Slots(&ItemShop::IsTicked); }

    // The cars of the level in play and the skin each wears (part "Body" or "Trail").
    std::vector<int> CarSkins(std::string_view part) const {
        std::vector<int> skins;
        for (const auto& car : manager->cars->Children()) {
            skins.push_back(SkinOf(*car, part));
        }
        return skins;
    }
    std::vector<int> ManSkins() const {
        std::vector<int> skins;
        for (const rr::Ref<LevelWalker>& man : levelControl->man) {
            skins.push_back(SkinOf(man->GetGameObject(), "Body"));
        }
        return skins;
    }
    int EnviSkin() const { return manager->envi ? SkinOf(*manager->envi) : -1; }

    // Runs the shuffle under way to its end; the slot it highlights at each
    // move, in order.
    std::vector<int> WatchShuffle() {
        std::vector<int> moves;
        while (shop->IsUnlocking()) {
            const std::vector<int> chosen = Chosen();
            if (chosen.size() == 1 && (moves.empty() || moves.back() != chosen.front())) {
                moves.push_back(chosen.front());
            }
            loop->RunFrames(1);
        }
        return moves;
    }

    ShopManager* shop = nullptr;

private:
    std::vector<int> Slots(bool (ItemShop::*state)() const) const {
        std::vector<int> ids;
        for (int id = 0; id < shop->ItemCount(); ++id) {
            if ((shop->GetItem(id)->*state)()) {
                ids.push_back(id);
            }
        }
        return ids;
    }
};
