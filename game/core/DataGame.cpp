#include "game/core/DataGame.h"

#include "engine/prefs/Preferences.h"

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

void WriteIfZero(std::string_view key, int value) {
    if (Read(key) == 0) {
        Write(key, value);
    }
}

} // namespace

void DataGame::Awake() {
    CURRENT_LEVEL = Read("LEVEL");
    for (const char* kind : {"CAR_", "TRAIL_", "MAN_", "ENVI_"}) {
        Write(Key(kind, 0), 1);
    }
    WriteIfZero("CAR_PRICE", 100);
    WriteIfZero("MAN_PRICE", 150);
    WriteIfZero("ENVI_PRICE", 500);
    WriteIfZero("TRAIL_PRICE", 400);
    // No hearts and no recovery running: a first start, or a player who would
    // otherwise never get hearts back.
    if (Read("HEART") == 0 && Prefs().GetFloat("HeartTimeLeft") == 0.0f) {
        Write("HEART", 5);
    }
    Write(EVENT_DECORATION, static_cast<int>(EventDeco::Default));
}

int DataGame::GetCurrentLevel() const {
    return Read("LEVEL");
}

void DataGame::SetCurrentLevel(int level) {
    Write("LEVEL", level);
    CURRENT_LEVEL = level;
}

int DataGame::GetCurrentCoin() const {
    return Read("COIN");
}

void DataGame::SetCurrentCoin(int coins) {
    if (coins < 0) {
        return;
    }
    const int old = Read("COIN");
    if (coins > old) {
        Write("TOTAL_EARNED", Read("TOTAL_EARNED") + (coins - old));
        TOTAL_EARNED = Read("TOTAL_EARNED");
    } else if (coins < old) {
        Write("TOTAL_SPENT", Read("TOTAL_SPENT") + (old - coins));
        TOTAL_SPENT = Read("TOTAL_SPENT");
    }
    Write("COIN", coins);
}

int DataGame::GetCurrentTicket() const {
    return Read("TICKET");
}

void DataGame::SetCurrentTicket(int ticket) {
    if (ticket < 0) {
        return;
    }
    Write("TICKET", ticket);
}

void DataGame::SetAdsShop() {
    Write("ADS_SHOP", Read("ADS_SHOP") + 1);
}

int DataGame::GetAdsShop() const {
    return Read("ADS_SHOP");
}

void DataGame::SetDataCarBuy(int id) {
    Write(Key("CAR_", id), 1);
}
bool DataGame::GetDataCarHave(int id) const {
    return Read(Key("CAR_", id)) == 1;
}
void DataGame::SetDataTrailBuy(int id) {
    Write(Key("TRAIL_", id), 1);
}
bool DataGame::GetDataTrailHave(int id) const {
    return Read(Key("TRAIL_", id)) == 1;
}
void DataGame::SetDataManBuy(int id) {
    Write(Key("MAN_", id), 1);
}
bool DataGame::GetDataManHave(int id) const {
    return Read(Key("MAN_", id)) == 1;
}
void DataGame::SetDataEnviBuy(int id) {
    Write(Key("ENVI_", id), 1);
}
bool DataGame::GetDataEnviHave(int id) const {
    return Read(Key("ENVI_", id)) == 1;
}

void DataGame::SetCurrentCar(int id) {
    Write("CAR", id);
}
int DataGame::GetCurrentCar() const {
    return Read("CAR");
}
void DataGame::SetCurrentTrail(int id) {
    Write("TRAIL", id);
}
int DataGame::GetCurrentTrail() const {
    return Read("TRAIL");
}
void DataGame::SetCurrentMan(int id) {
    Write("MAN", id);
}
int DataGame::GetCurrentMan() const {
    return Read("MAN");
}
void DataGame::SetCurrentEnvi(int id) {
    Write("ENVI", id);
}
int DataGame::GetCurrentEnvi() const {
    return Read("ENVI");
}

void DataGame::SetCurrentCarPrice(int id) {
    Write("CAR_PRICE", id);
}
int DataGame::GetCurrentCarPrice() const {
    return Read("CAR_PRICE");
}
void DataGame::SetCurrentManPrice(int id) {
    Write("MAN_PRICE", id);
}
int DataGame::GetCurrentManPrice() const {
    return Read("MAN_PRICE");
}
void DataGame::SetCurrentEnviPrice(int id) {
    Write("ENVI_PRICE", id);
}
int DataGame::GetCurrentEnviPrice() const {
    return Read("ENVI_PRICE");
}
void DataGame::SetCurrentTrailPrice(int id) {
    Write("TRAIL_PRICE", id);
}
int DataGame::GetCurrentTrailPrice() const {
    return Read("TRAIL_PRICE");
}

void DataGame::SetCurrentHeart(int heart) {
    Write("HEART", heart);
}
int DataGame::GetCurrentHeart() const {
    return Read("HEART");
}

void DataGame::SetCurrentDay(int day) {
    Write("DAY", day);
}
int DataGame::GetCurrentDay() const {
    return Read("DAY", 1);
}

void DataGame::SetTotalday() {
    Write("TOTAL_DAY", Read("TOTAL_DAY", -1) + 1);
    TOTAL_DAY = Read("TOTAL_DAY", -1);
}
int DataGame::GetTotalday() const {
    return Read("TOTAL_DAY", -1);
}

void DataGame::SetChallengeBuy(int challenge) {
    Write(Key("CHALLENGE_", challenge), 1);
}
int DataGame::GetChallengeBuy(int challenge) const {
    return Read(Key("CHALLENGE_", challenge));
}
void DataGame::SetChallengeReward(int id, int reward) {
    Write(Key("CHALLENGE_PRIZE", id), reward);
}
int DataGame::GetChallengeReward(int id) const {
    return Read(Key("CHALLENGE_PRIZE", id));
}

void DataGame::SetEventDeco(EventDeco eventDeco) {
    Write(EVENT_DECORATION, static_cast<int>(eventDeco));
}
int DataGame::GetEventDeco() const {
    return Read(EVENT_DECORATION);
}

void DataGame::SetTutorMinigame(int minigame) {
    Write("TUTOR_MINIGAME", minigame);
}
int DataGame::GetTutorMinigame() const {
    return Read("TUTOR_MINIGAME");
}
