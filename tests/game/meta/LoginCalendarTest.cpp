// The login calendar on the real canvas over a running level with its shop,
// reading a table of its own through the loader: what each kind of card
// shows and pays, the skin card's draw, and a claim that pays once.
#include "game/content/DailyLoginLoader.h"
#include "game/meta/DailyLoginManager.h"
#include "game/meta/ShopKind.h"
#include "game/meta/SkinPrize.h"
#include "game/ui/CollectCoin.h"
#include "game/ui/CollectTicket.h"
#include "tests/game/meta/ShopFixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <unistd.h>

namespace {

// A coin, a ticket and a skin card first; the rest pads the row.
constexpr const char* kSkinCalendar = R"({"days": [
  {"name": "Day 1", "prizes": [{"type": "COIN", "quantity": 100}]},
  {"name": "Day 2", "prizes": [{"type": "TICKET", "quantity": 3}]},
  {"name": "Day 3", "prizes": [{"type": "SKIN", "quantity": 1}]},
  {"name": "Day 4", "prizes": [{"type": "COIN", "quantity": 300}]},
  {"name": "Day 5", "prizes": [{"type": "COIN", "quantity": 500}]},
  {"name": "Day 6", "prizes": [{"type": "TICKET", "quantity": 2}]},
  {"name": "Day 7", "prizes": [{"type": "COIN", "quantity": 1000}]}
]})";
constexpr int kSkinDay = 3;
constexpr int kStartTickets = 2;

class LoginCalendarTest : public ShopTest {
protected:
    ~LoginCalendarTest() override { std::filesystem::remove(mTable); }

    // The calendar on kSkinCalendar with a claim due on day, opened.
    void OpenCalendar(int day) {
        StartShop();
        std::ofstream(mTable) << kSkinCalendar;
        calendar = DailyLoginManager::instance;
        ASSERT_NE(calendar, nullptr);
        calendar->datas = DailyLoginLoader::Read(mTable);
        DataGame::kSavedDay.Write(day);
        calendar->curDay = day;
        data->SetCurrentTicket(kStartTickets);
        prefs.SetFloat(SavedKeys::DAILY_TIME_LEFT, 0.0f);
        calendar->Init();
        screens->OpenLogin(true);
    }
    void PressClaim() { calendar->btnClaim->onClick.Invoke(); }
    LoginItem& Card(int day) const { return *calendar->Cards()[static_cast<std::size_t>(day - 1)]; }
    // The icon the card's face shows.
    std::string IconOf(int day) const {
        const LoginItem& card = Card(day);
        std::string shown;
        for (const auto& [name, icon] :
             {std::pair{"coin", card.iconCoin}, std::pair{"ticket", card.iconTicket},
              std::pair{"skin", card.iconSkin}}) {
            if (icon->ActiveSelf()) {
                shown += name;
            }
        }
        return shown;
    }
    // Skins as (prize kind, id).
    using Skins = std::set<std::pair<int, int>>;
    static Skins UnownedSet() {
        Skins skins;
        for (const PrizeItemType& skin : SkinPrize::Unowned()) {
            skins.insert({static_cast<int>(skin.GetSkinType()), skin.GetIndex()});
        }
        return skins;
    }
    // The skins of before owned now.
    static std::vector<std::pair<int, int>> OwnedSince(const Skins& before) {
        const Skins now = UnownedSet();
        std::vector<std::pair<int, int>> won;
        std::set_difference(before.begin(), before.end(), now.begin(), now.end(), std::back_inserter(won));
        return won;
    }
    void OwnEverySkin() {
        for (const PrizeItemType& skin : SkinPrize::Unowned()) {
            ShopKind::Of(PrizeItemType::ShopKindOf(skin.GetSkinType())).SetOwned(skin.GetIndex());
        }
    }
    bool CoinBurst() const { return Shown(screens->animCoin[1]->GetGameObject()); }
    bool TicketBurst() const { return Shown(screens->animTicket->GetGameObject()); }

    DailyLoginManager* calendar = nullptr;

private:
    std::filesystem::path mTable =
        std::filesystem::temp_directory_path() / ("rr-login-calendar-" + std::to_string(getpid()) + ".json");
};

// One card claimed: what its face says it gives, and what lands.
struct LoginCardCase {
    const char* name;
    int day;
    bool everySkinOwned;
    const char* icon;
    const char* gives; // the quantity label
    int coins;
    int tickets;
    bool skin;
};

class LoginCardTest : public LoginCalendarTest, public ::testing::WithParamInterface<LoginCardCase> {};

TEST_P(LoginCardTest, TheCardShowsWhatItGivesAndTheClaimPaysExactlyThat) {
    const LoginCardCase& c = GetParam();
    OpenCalendar(c.day);
    if (c.everySkinOwned) {
        OwnEverySkin();
        calendar->Init();
    }
    EXPECT_EQ(IconOf(c.day), c.icon);
    EXPECT_EQ(Card(c.day).txtPrize->text, c.gives);
    EXPECT_EQ(Card(c.day).txtName->text, LoginItem::kClaimText);
    const Skins before = UnownedSet();

    PressClaim();
    EXPECT_EQ(data->GetCurrentCoin(), c.coins);
    EXPECT_EQ(data->GetCurrentTicket(), kStartTickets + c.tickets);
    EXPECT_EQ(CoinBurst(), c.coins > 0) << "coins fly in";
    EXPECT_EQ(TicketBurst(), c.tickets > 0) << "tickets fly in";
    const std::vector<std::pair<int, int>> won = OwnedSince(before);
    ASSERT_EQ(won.size(), c.skin ? 1U : 0U);
    if (c.skin) {
        const auto kind = PrizeItemType::ShopKindOf(static_cast<PrizeItemType::SkinType>(won[0].first));
        EXPECT_EQ(ShopKind::Of(kind).inUse->Read(), won[0].second) << "the won skin is put on";
        EXPECT_EQ(static_cast<int>(shop->_shopType), kind) << "through its shop tab";
        EXPECT_EQ(Ticked(), std::vector<int>{won[0].second});
    }

    Advance(DailyLoginManager::kRefreshDelay + DailyLoginManager::kCloseDelay + 0.1);
    if (c.tickets > 0) {
        EXPECT_EQ(screens->txtTicket->text, std::to_string(kStartTickets + c.tickets))
            << "the counter ends on it";
    }
    if (c.coins > 0) {
        EXPECT_EQ(screens->txtCoin->text, std::to_string(c.coins)) << "the counter ends on it";
    }
    EXPECT_FALSE(screens->IsLoginOpen());
    EXPECT_TRUE(Card(c.day).claimed->ActiveSelf());
    EXPECT_EQ(data->GetCurrentCoin(), c.coins) << "nothing more is paid after the claim";
    EXPECT_EQ(data->GetCurrentTicket(), kStartTickets + c.tickets);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LoginCardTest,
                         ::testing::Values(LoginCardCase{"coin", 1, false, "coin", "100", 100, 0, false},
                                           LoginCardCase{"ticket", 2, false, "ticket", "3", 0, 3, false},
                                           LoginCardCase{"skin", kSkinDay, false, "skin", "Skin", 0, 0, true},
                                           LoginCardCase{"skin_with_every_skin_owned", kSkinDay, true, "coin",
                                                         "999", LoginItem::kCoinsForSkin, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Claimed again and again, the skin card hands out a skin not owned each
// time, from across the kinds, until none is left; then it pays coins.
TEST_F(LoginCalendarTest, EverySkinCardClaimGivesANewSkinOfAnyKindUntilNoneIsLeft) {
    OpenCalendar(kSkinDay);
    const std::size_t unowned = SkinPrize::Unowned().size();
    std::set<PrizeItemType::SkinType> kinds;
    for (std::size_t claim = 0; claim < unowned; ++claim) {
        const Skins before = UnownedSet();
        Card(kSkinDay).GetPrize();
        const std::vector<std::pair<int, int>> won = OwnedSince(before);
        ASSERT_EQ(won.size(), 1U) << "claim " << claim << " gave no new skin";
        if (claim < 10) {
            kinds.insert(static_cast<PrizeItemType::SkinType>(won[0].first));
        }
    }
    EXPECT_GE(kinds.size(), 3U) << "the first ten skins come from across the kinds";
    EXPECT_EQ(data->GetCurrentCoin(), 0);
    calendar->Init();
    EXPECT_EQ(IconOf(kSkinDay), "coin");
    Card(kSkinDay).GetPrize();
    EXPECT_EQ(data->GetCurrentCoin(), LoginItem::kCoinsForSkin);
}

// Presses that arrive while a claim runs (the button rests, but a script or
// a second touch may still get through) pay nothing and move no day.
TEST_F(LoginCalendarTest, AClaimPaysOnceHoweverOftenItIsPressed) {
    OpenCalendar(1);
    PressClaim();
    EXPECT_FALSE(calendar->btnClaim->interactable);
    PressClaim();
    calendar->Claim();
    Advance(DailyLoginManager::kRefreshDelay + 0.1);
    PressClaim();
    EXPECT_EQ(data->GetCurrentCoin(), 100);
    EXPECT_EQ(DataGame::kSavedDay.Read(), 2);
    Advance(DailyLoginManager::kCloseDelay + 0.1);
    EXPECT_EQ(data->GetCurrentCoin(), 100);
    EXPECT_EQ(data->GetCurrentTicket(), kStartTickets) << "day 2's tickets stay unpaid";
    EXPECT_EQ(DataGame::kSavedDay.Read(), 2);
    EXPECT_TRUE(Card(1).claimed->ActiveSelf());
    EXPECT_FALSE(Card(2).claimed->ActiveSelf());
    EXPECT_TRUE(calendar->btnClaim->interactable) << "ready for tomorrow's claim";
}

} // namespace
