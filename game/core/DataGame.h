#pragma once

// The player's saved progress, named in one place. Every value lives in the
// preferences store (rr::Preferences::Shared()) and is read and written at the
// moment of use: there is no cache and no save step, and several other classes
// read the same keys directly by name, so the key names below are a contract.
//
// Saved keys (32-bit ints unless noted; the default is what an absent key reads):
//   "LEVEL" 0, "COIN" 0, "TOTAL_EARNED" 0, "TOTAL_SPENT" 0, "TICKET" 0,
//   "ADS_SHOP" 0, "DAY" 1, "TOTAL_DAY" -1, "HEART" 0 (5 after a first start),
//   "HeartTimeLeft" (float, read only), "CAR"/"MAN"/"ENVI"/"TRAIL" 0 (skin in
//   use), "CAR_"+id … "TRAIL_"+id (1 = owned), "CAR_PRICE" 100, "MAN_PRICE" 150,
//   "ENVI_PRICE" 500, "TRAIL_PRICE" 400 (written on creation when absent),
//   "CHALLENGE_"+n, "CHALLENGE_PRIZE"+n, "EVENT_DECORATION" 0, "TUTOR_MINIGAME" 0.

#include "engine/scene/SceneSingleton.h"
#include "game/common/SavedKeys.h"
#include "game/core/SavedInt.h"
#include "game/core/SkinCounts.h"

#include <string>

// The seasonal decoration of the environment. An environment's "Event" group
// holds one child per value from Halloween on, in this order.
enum class EventDeco { Default = 0, Halloween = 1 };

// One per game scene, alive for the whole run. Needs rr::Preferences installed
// before its object is activated.
class DataGame : public rr::SceneSingleton<DataGame> {
public:
    // The one instance; set on creation, cleared when it is destroyed.
    inline static DataGame* instance = nullptr;
    // Mirror of "LEVEL": set on creation, by SetCurrentLevel and by a won level.
    inline static int CURRENT_LEVEL = 0;
    // Mirror of "TOTAL_DAY": set only by SetTotalday (0 until its first call).
    inline static int TOTAL_DAY = 0;
    // Mirror of "TOTAL_SPENT": set only when the coin balance goes down.
    inline static int TOTAL_SPENT = 0;
    // Mirror of "TOTAL_EARNED": set only when the coin balance goes up.
    inline static int TOTAL_EARNED = 0;
    // The key of the seasonal decoration.
    inline static const std::string EVENT_DECORATION = "EVENT_DECORATION";

    // The highest saved "LEVEL": more levels than anyone plays, and far enough
    // from the int limit that a win (+1) can never overflow.
    static constexpr int kLevelCeiling = 1'000'000;
    // Saved values read back within the range the game can use (SavedInt
    // mends anything else with one warning). Skin ids the catalogue does not
    // hold read as skin 0, which every player owns.
    inline static constexpr SavedInt kSavedLevel{SavedKeys::LEVEL, 0, 0, kLevelCeiling};
    inline static constexpr SavedInt kSavedCar{SavedKeys::CAR, 0, 0, SkinCounts::kCar - 1,
                                               SavedInt::Mend::ToDefault};
    inline static constexpr SavedInt kSavedMan{SavedKeys::MAN, 0, 0, SkinCounts::kMan - 1,
                                               SavedInt::Mend::ToDefault};
    inline static constexpr SavedInt kSavedEnvi{SavedKeys::ENVI, 0, 0, SkinCounts::kEnvi - 1,
                                                SavedInt::Mend::ToDefault};
    inline static constexpr SavedInt kSavedTrail{SavedKeys::TRAIL, 0, 0, SkinCounts::kTrail - 1,
                                                 SavedInt::Mend::ToDefault};
    // The login calendar's row of days; a day beyond it starts the row again.
    static constexpr int kLoginDays = 7;
    inline static constexpr SavedInt kSavedDay{SavedKeys::DAY, 1, 1, kLoginDays, SavedInt::Mend::ToDefault};

    // Creation: the first skin of every kind owned, first prices, a full set
    // of hearts for a player with none and no recovery running, no seasonal
    // decoration.
    void Awake() override;

    // "LEVEL" within 0 to kLevelCeiling.
    int GetCurrentLevel() const;
    // Writes "LEVEL" (brought within 0 to kLevelCeiling) and CURRENT_LEVEL.
    void SetCurrentLevel(int level);

    int GetCurrentCoin() const;
    // A negative balance is refused (nothing written). A rise adds to
    // "TOTAL_EARNED", a fall to "TOTAL_SPENT", before the balance is written;
    // the new total is reported to analytics.
    void SetCurrentCoin(int coins);

    int GetCurrentTicket() const;
    // A negative value is refused.
    void SetCurrentTicket(int ticket);

    // The interstitial opportunity at a placement ("Gameplay", "Challenge",
    // "Shop", "DailyTask", "Chest"): an interstitial is shown only when one
    // is loaded and a first level has been won ("LEVEL" > 0); the ad client
    // adds its spacing.
    void SetAds(const std::string& ads);
    // "ADS_SHOP" += 1: one more skin unlocked by an ad since the daily reset.
    void SetAdsShop();
    int GetAdsShop() const;

    // Ownership: Set writes 1 under the kind's key + id; Get is true only
    // when that key holds exactly 1.
    void SetDataCarBuy(int id);
    bool GetDataCarHave(int id) const;
    void SetDataTrailBuy(int id);
    bool GetDataTrailHave(int id) const;
    void SetDataManBuy(int id);
    bool GetDataManHave(int id) const;
    void SetDataEnviBuy(int id);
    bool GetDataEnviHave(int id) const;

    // Skin in use: the in-use key only; ownership is not touched. An id the
    // catalogue does not hold reads (and is saved) as skin 0.
    void SetCurrentCar(int id);
    int GetCurrentCar() const;
    void SetCurrentTrail(int id);
    int GetCurrentTrail() const;
    void SetCurrentMan(int id);
    int GetCurrentMan() const;
    void SetCurrentEnvi(int id);
    int GetCurrentEnvi() const;

    // Price of the next skin bought with coins, per kind (the argument is the price).
    void SetCurrentCarPrice(int id);
    int GetCurrentCarPrice() const;
    void SetCurrentManPrice(int id);
    int GetCurrentManPrice() const;
    void SetCurrentEnviPrice(int id);
    int GetCurrentEnviPrice() const;
    void SetCurrentTrailPrice(int id);
    int GetCurrentTrailPrice() const;

    // "HEART", unclamped.
    void SetCurrentHeart(int heart);
    int GetCurrentHeart() const;

    // Day of the login calendar ("DAY", default 1).
    void SetCurrentDay(int day);
    int GetCurrentDay() const;
    // One more daily reset: "TOTAL_DAY" (default -1) + 1, mirrored in TOTAL_DAY.
    void SetTotalday();
    int GetTotalday() const;

    void SetChallengeBuy(int challenge);
    int GetChallengeBuy(int challenge) const;
    void SetChallengeReward(int id, int reward);
    int GetChallengeReward(int id) const;

    void SetEventDeco(EventDeco eventDeco);
    int GetEventDeco() const;

    void SetTutorMinigame(int minigame);
    int GetTutorMinigame() const;
};
