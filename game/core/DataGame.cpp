/*
 * Gives the game named access to the player's progress, with the preferences store as the only
 * lasting copy. Awake seeds the values a fresh store lacks and must run before CURRENT_LEVEL is
 * relied on. Later calls go straight to the store, through the small helpers below or through the
 * SavedInt constants, which also keep values in range. The static level and totals are copies
 * refreshed by certain setters, so the getters read the store instead.
 */
#include "game/core/DataGame.h"

#include "engine/prefs/Preferences.h"
#include "game/services/Analytics.h"
#include "game/services/MaxAdsClient.h"

#include <string>
#include <string_view>

namespace {

rr::Preferences& Prefs() {
    return rr::Preferences::Shared();
}

int Read(std::string_view key, int defaultValue = 0) {
    return Prefs().GetInt(key, defaultValue);
}

void Write(std::string_view key, int value) {
    Prefs().SetInt(key, value);
}

std::string Key(std::string_view prefix, int id) {
    return std::string(prefix) + std::to_string(id);
}

// Read gives 0 for an absent key and for a stored 0 alike, so both get the first value, while a
// price that has risen to 250 survives the next start.
void WriteIfZero(std::string_view key, int value) {
    if (Read(key) == 0) {
        Write(key, value);
    }
}

} // namespace

void DataGame::Awake() {
    CURRENT_LEVEL = kSavedLevel.Read();
    // Id 0 is marked owned again on each creation, since an out-of-range skin id falls back to it.
    for (const std::string_view kind : {SavedKeys::CAR_OWNED_PREFIX, SavedKeys::TRAIL_OWNED_PREFIX,
                                        SavedKeys::MAN_OWNED_PREFIX, SavedKeys::ENVI_OWNED_PREFIX}) {
        Write(Key(kind, 0), 1);
    }
    WriteIfZero(SavedKeys::CAR_PRICE, 100);
    WriteIfZero(SavedKeys::MAN_PRICE, 150);
    WriteIfZero(SavedKeys::ENVI_PRICE, 500);
    WriteIfZero(SavedKeys::TRAIL_PRICE, 400);
    // No hearts and no recovery running: a first start, or a player who would
    // otherwise never get hearts back.
    if (Read(SavedKeys::HEART) == 0 && Prefs().GetFloat(SavedKeys::HEART_TIME_LEFT) == 0.0f) {
        // Zero hearts with 30.0 still in HEART_TIME_LEFT stay at zero.
        Write(SavedKeys::HEART, 5);
    }
    // Written unconditionally, so a decoration chosen through SetEventDeco lasts only until the
    // next Awake.
    Write(EVENT_DECORATION, static_cast<int>(EventDeco::Default));
}

int DataGame::GetCurrentLevel() const {
    return kSavedLevel.Read();
}

void DataGame::SetCurrentLevel(int level) {
    kSavedLevel.Write(level);
    // Reads back rather than copying the argument, so the mirror holds the value after the bounds:
    // 1,000,005 gives 1,000,000.
    CURRENT_LEVEL = kSavedLevel.Read();
}

int DataGame::GetCurrentCoin() const {
    return Read(SavedKeys::COIN);
}

void DataGame::SetCurrentCoin(int coins) {
    if (coins < 0) {
        return;
    }
    // The old balance must be read before the write at the end, as the totals grow by the
    // difference: 100 to 130 adds 30 earned, 130 to 90 adds 40 spent. An unchanged balance touches
    // neither total and reports nothing.
    const int old = Read(SavedKeys::COIN);
    if (coins > old) {
        Write(SavedKeys::TOTAL_EARNED, Read(SavedKeys::TOTAL_EARNED) + (coins - old));
        TOTAL_EARNED = Read(SavedKeys::TOTAL_EARNED);
        Analytics::LogTotalEarned(std::to_string(TOTAL_EARNED));
    } else if (coins < old) {
        Write(SavedKeys::TOTAL_SPENT, Read(SavedKeys::TOTAL_SPENT) + (old - coins));
        TOTAL_SPENT = Read(SavedKeys::TOTAL_SPENT);
        Analytics::LogTotalSpent(std::to_string(TOTAL_SPENT));
    }
    Write(SavedKeys::COIN, coins);
}

int DataGame::GetCurrentTicket() const {
    return Read(SavedKeys::TICKET);
}

void DataGame::SetCurrentTicket(int ticket) {
    if (ticket < 0) {
        return;
    }
    Write(SavedKeys::TICKET, ticket);
}

void DataGame::SetAds(const std::string& ads) {
    MaxAdsClient& client = MaxAdsClient::Instance();
    if (client.IsInterstitialLoaded() && GetCurrentLevel() > 0) {
        client.ShowInterstitial(ads);
    }
}

void DataGame::SetAdsShop() {
    Write(SavedKeys::ADS_SHOP, Read(SavedKeys::ADS_SHOP) + 1);
}

int DataGame::GetAdsShop() const {
    return Read(SavedKeys::ADS_SHOP);
}

// Records ownership only; coins, price and the skin in use are the caller's to update.
void DataGame::SetDataCarBuy(int id) {
    Write(Key(SavedKeys::CAR_OWNED_PREFIX, id), 1);
}
bool DataGame::GetDataCarHave(int id) const {
    return Read(Key(SavedKeys::CAR_OWNED_PREFIX, id)) == 1;
}
void DataGame::SetDataTrailBuy(int id) {
    Write(Key(SavedKeys::TRAIL_OWNED_PREFIX, id), 1);
}
bool DataGame::GetDataTrailHave(int id) const {
    return Read(Key(SavedKeys::TRAIL_OWNED_PREFIX, id)) == 1;
}
void DataGame::SetDataManBuy(int id) {
    Write(Key(SavedKeys::MAN_OWNED_PREFIX, id), 1);
}
bool DataGame::GetDataManHave(int id) const {
    return Read(Key(SavedKeys::MAN_OWNED_PREFIX, id)) == 1;
}
void DataGame::SetDataEnviBuy(int id) {
    Write(Key(SavedKeys::ENVI_OWNED_PREFIX, id), 1);
}
bool DataGame::GetDataEnviHave(int id) const {
    return Read(Key(SavedKeys::ENVI_OWNED_PREFIX, id)) == 1;
}

void DataGame::SetCurrentCar(int id) {
    kSavedCar.Write(id);
}
int DataGame::GetCurrentCar() const {
    return kSavedCar.Read();
}
void DataGame::SetCurrentTrail(int id) {
    kSavedTrail.Write(id);
}
int DataGame::GetCurrentTrail() const {
    return kSavedTrail.Read();
}
void DataGame::SetCurrentMan(int id) {
    kSavedMan.Write(id);
}
int DataGame::GetCurrentMan() const {
    return kSavedMan.Read();
}
void DataGame::SetCurrentEnvi(int id) {
    kSavedEnvi.Write(id);
}
int DataGame::GetCurrentEnvi() const {
    return kSavedEnvi.Read();
}

// A stored 0 does not last: the next Awake takes it for an absent price and writes 100.
void DataGame::SetCurrentCarPrice(int id) {
    Write(SavedKeys::CAR_PRICE, id);
}
int DataGame::GetCurrentCarPrice() const {
    return Read(SavedKeys::CAR_PRICE);
}
void DataGame::SetCurrentManPrice(int id) {
    Write(SavedKeys::MAN_PRICE, id);
}
int DataGame::GetCurrentManPrice() const {
    return Read(SavedKeys::MAN_PRICE);
}
void DataGame::SetCurrentEnviPrice(int id) {
    Write(SavedKeys::ENVI_PRICE, id);
}
int DataGame::GetCurrentEnviPrice() const {
    return Read(SavedKeys::ENVI_PRICE);
}
void DataGame::SetCurrentTrailPrice(int id) {
    Write(SavedKeys::TRAIL_PRICE, id);
}
int DataGame::GetCurrentTrailPrice() const {
    return Read(SavedKeys::TRAIL_PRICE);
}

// A written 0 becomes 5 at the next Awake if no recovery time is saved by then.
void DataGame::SetCurrentHeart(int heart) {
    Write(SavedKeys::HEART, heart);
}
int DataGame::GetCurrentHeart() const {
    return Read(SavedKeys::HEART);
}

void DataGame::SetCurrentDay(int day) {
    kSavedDay.Write(day);
}
int DataGame::GetCurrentDay() const {
    return kSavedDay.Read();
}

void DataGame::SetTotalday() {
    // An absent key reads -1, so the first call stores 0 and the second 1. The reads here and in
    // GetTotalday must share that default, or the count would shift.
    Write(SavedKeys::TOTAL_DAY, Read(SavedKeys::TOTAL_DAY, -1) + 1);
    TOTAL_DAY = Read(SavedKeys::TOTAL_DAY, -1);
}
int DataGame::GetTotalday() const {
    return Read(SavedKeys::TOTAL_DAY, -1);
}

void DataGame::SetChallengeBuy(int challenge) {
    Write(Key(SavedKeys::CHALLENGE_BOUGHT_PREFIX, challenge), 1);
}
// Gives the raw number, 0 for a challenge never bought, unlike the skin getters, which compare
// with 1.
int DataGame::GetChallengeBuy(int challenge) const {
    return Read(Key(SavedKeys::CHALLENGE_BOUGHT_PREFIX, challenge));
}
void DataGame::SetChallengeReward(int id, int reward) {
    Write(Key(SavedKeys::CHALLENGE_PRIZE_PREFIX, id), reward);
}
// Reads 0 both when no reward was saved and when 0 was.
int DataGame::GetChallengeReward(int id) const {
    return Read(Key(SavedKeys::CHALLENGE_PRIZE_PREFIX, id));
}

void DataGame::SetEventDeco(EventDeco eventDeco) {
    Write(EVENT_DECORATION, static_cast<int>(eventDeco));
}
int DataGame::GetEventDeco() const {
    return Read(EVENT_DECORATION);
}

void DataGame::SetTutorMinigame(int minigame) {
    Write(SavedKeys::TUTOR_MINIGAME, minigame);
}
int DataGame::GetTutorMinigame() const {
    return Read(SavedKeys::TUTOR_MINIGAME);
}
