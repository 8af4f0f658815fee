/*
 * Carries a race from the spent heart to the claimed prize. LoseHeart's continuation draws the
 * bots in Init and raises the board. After that SetRunnerRank runs one coroutine at a time: it
 * slides the panel in, moves the bots, ranks the runners and then redraws the list, because the
 * list is built from the ranks and the ranks from the levels. Once a runner stands on the last
 * step the coroutine calls EndRace, which picks racePrize and fills the dialog, and GetPrize pays
 * by that choice.
 */
#include "game/modes/RushModeManager.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/timing/Waits.h"
#include "engine/tween/Tweens.h"
#include "game/core/WidgetActions.h"
#include "game/meta/ShopKind.h"
#include "game/meta/SkinPrize.h"
#include "game/modes/CountDownChallenge.h"
#include "game/modes/CountDownRushMode.h"
#include "game/modes/HeartScreens.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::array<int, 5> kPlaceCoins{2000, 1000, 500, 300, 200};

// The places' words as the prize dialog writes them.
constexpr std::array<const char*, 5> kPlaceText{"1'st", "2'nd", "3'rd", "4'th", "5'th"};

void SetLabel(const rr::Ref<rr::Text>& label, const std::string& text) {
    if (rr::Text* target = label.Get()) {
        target->text = text;
    }
}

} // namespace

void RushModeManager::Awake() {
    RaceStandings::current = this;
}

void RushModeManager::OnDestroy() {
    if (RaceStandings::current == this) {
        RaceStandings::current = nullptr;
    }
}

void RushModeManager::Start() {
    if (rr::Button* claim = btnClaim.Get()) {
        claim->onClick.AddListener([this] { GetPrize(); });
    }
}

bool RushModeManager::IsRunning() const {
    const RaceScreens* screens = raceScreens.Get();
    return screens != nullptr && screens->IsRaceBoardShown();
}

// Leaves out empty references, so positions here need not match botLevel; code that pairs a bot
// with its profile indexes bots itself.
std::vector<Runner*> RushModeManager::Bots() const {
    std::vector<Runner*> found;
    for (const rr::Ref<Runner>& bot : bots) {
        if (Runner* runner = bot.Get()) {
            found.push_back(runner);
        }
    }
    return found;
}

void RushModeManager::Init() {
    curLevel = 0;
    botLevel.clear();
    std::vector<int> taken;
    const int count = static_cast<int>(datas.Datas.size());
    for (int draw = 0; draw < kBots; ++draw) {
        int index = rr::Random::Range(0, count);
        rr::Log::Info(std::to_string(index));
        while (std::find(taken.begin(), taken.end(), index) != taken.end()) {
            index = rr::Random::Range(0, count);
            rr::Log::Info(std::to_string(index));
        }
        rr::Log::Info("Bot " + std::to_string(index));
        taken.push_back(index);
        botLevel.push_back(datas.GetItem(index));
    }
    if (Runner* you = player.Get()) {
        you->SetName(kPlayerName, kPlayerName);
    }
    for (std::size_t i = 0; i < bots.size(); ++i) {
        if (Runner* bot = bots[i].Get()) {
            bot->SetName(botLevel[i].name, kPlayerName);
        }
    }
}

void RushModeManager::SetRunnerRank(int level) {
    // Stopping the old update first puts the panel back at rest, so the new one records the true
    // resting place in mParked and not a point halfway through a slide.
    StopRankUpdate();
    mRankIE = StartCoroutine(setRunnerRank(level));
}

void RushModeManager::StopRankUpdate() {
    // With no update running, mParked may still be its initial zero or out of date, so the panel
    // must not be moved to it.
    if (!mRankIE) {
        return;
    }
    // Cut short: the panel goes back where it rests at once.
    StopCoroutine(mRankIE);
    mRankIE = {};
    if (rr::GameObject* panel = dialogRace.Get()) {
        rr::Tweens::Kill(panel->GetTransform());
        panel->GetTransform().SetPosition(mParked);
    }
    if (rr::Text* label = textLevel.Get()) {
        label->GetGameObject().SetActive(false);
    }
}

rr::Routine RushModeManager::setRunnerRank(int level) {
    if (rr::GameObject* panel = dialogRace.Get()) {
        mParked = panel->GetTransform().Position();
    }
    // -1 asks for the step after the current one; other values are the step itself, so 4 followed
    // by -1 gives 5.
    curLevel = level == -1 ? curLevel + 1 : level;
    if (Runner* you = player.Get()) {
        you->level = curLevel;
    }
    if (rr::GameObject* panel = dialogRace.Get()) {
        co_await rr::Tweens::LocalMove(panel->GetTransform(), glm::vec3(0.0f), kSlideSeconds)
            .SetEase(rr::Ease::OutBack)
            .WaitForCompletion();
    }
    if (rr::Text* label = textLevel.Get()) {
        label->GetGameObject().SetActive(true);
    }
    MoveBots();
    RankRunners();
    SetChildren();
    ShowStandings();
    SetLabel(textLevel,
             "Level " + std::to_string(player ? player->level : curLevel) + "/" + std::to_string(MAX_LEVEL));
    co_await rr::WaitForSeconds(kBoardSeconds - kSlideSeconds);
    if (rr::GameObject* panel = dialogRace.Get()) {
        co_await rr::Tweens::Move(panel->GetTransform(), mParked, kSlideSeconds)
            .SetEase(rr::Ease::InBack)
            .WaitForCompletion();
    }
    if (rr::Text* label = textLevel.Get()) {
        label->GetGameObject().SetActive(false);
    }
    // Dropped before the prize dialog opens, so IsUpdating is already false then and a later
    // StopRankUpdate does not stop a finished routine.
    mRankIE = {};
    if (FindWinner() != nullptr) {
        EndRace();
        if (RaceScreens* screens = raceScreens.Get()) {
            screens->OpenRacePrize(true);
        }
    }
}

void RushModeManager::MoveBots() {
    // At step 0 the subtraction below would wrap round to a huge index and send the bots to the
    // end of their ladders.
    if (curLevel < 1) {
        return;
    }
    const std::size_t entry = static_cast<std::size_t>(curLevel - 1);
    for (std::size_t i = 0; i < bots.size() && i < botLevel.size(); ++i) {
        Runner* bot = bots[i].Get();
        const std::vector<int>& ladder = botLevel[i].levels;
        if (bot == nullptr || ladder.empty()) {
            continue;
        }
        // Past the ladder's end (a step set by hand) the bot stays on its last.
        bot->level = entry < ladder.size() ? ladder[entry] : ladder.back();
    }
}

void RushModeManager::PlaceRunner(Runner& runner, int& place) {
    runner.rank = place;
    SetRunnerPosition(runner);
    place -= 1;
}

void RushModeManager::RankRunners() {
    const std::vector<Runner*> racers = Bots();
    Runner* you = player.Get();
    int place = kBots + 1;
    // Example: bots on steps 3, 5, 5 and 2 with the player on 5. Step 2 gives the fourth bot place
    // 5, step 3 the first bot place 4; on step 5 the second bot gets 3, the third 2 and the
    // player, asked last, 1.
    for (int step = 1; step <= MAX_LEVEL; ++step) {
        for (Runner* bot : racers) {
            if (bot->level == step) {
                PlaceRunner(*bot, place);
            }
        }
        if (you != nullptr && you->level == step) {
            PlaceRunner(*you, place);
        }
    }
}

void RushModeManager::SetRunnerPosition(Runner& runner) {
    rr::RectTransform* track = runnersParent.Get();
    const float width = track != nullptr ? track->Size().x : 0.0f;
    // Positions are centred on zero: with a width of 900, step 3 of 15 gives a = 0.2 and x = -270,
    // plus up to 30 of jitter. That is half of a 60-unit step, so runners sharing a step spread
    // out without reaching the next one.
    const float a = static_cast<float>(runner.level) / static_cast<float>(MAX_LEVEL);
    rr::Transform& icon = runner.GetTransform();
    if (a > 0.0f) {
        const float jitter = rr::Random::Range(0.0f, 0.5f / static_cast<float>(MAX_LEVEL));
        rr::Tweens::LocalMove(icon, {width * (a - 0.5f + jitter), 0.0f, 0.0f}, kRunnerSeconds);
        return;
    }
    // At the start the icon is set at once; a move still running is killed first, or it would
    // carry the icon away again.
    rr::Tweens::Kill(icon);
    icon.SetLocalPosition({(a - 0.5f) * width, 0.0f, 0.0f});
}

void RushModeManager::SetChildren() {
    for (int place = 1; place <= kBots + 1; ++place) {
        if (Runner* runner = FindRunner(place)) {
            runner->GetTransform().SetSiblingIndex(static_cast<std::size_t>(kBots + 1 - place));
        }
    }
}

void RushModeManager::ShowStandings() {
    for (std::size_t row = 0; row < standings.size(); ++row) {
        rr::Text* label = standings[row].Get();
        const Runner* runner = FindRunner(static_cast<int>(row) + 1);
        if (label == nullptr || runner == nullptr) {
            continue;
        }
        const std::string name = runner == player.Get() ? "You" : runner->runnerName;
        label->text =
            std::string(kPlaceText[row]).erase(1, 1) + "   " + name + "   " + std::to_string(runner->level);
        const rr::Image* icon = runner->GetComponent<rr::Image>();
        if (rr::Image* dot = standingDots[row].Get(); dot != nullptr && icon != nullptr) {
            dot->colour = icon->colour;
        }
    }
}

Runner* RushModeManager::FindRunner(int rank) const {
    for (Runner* bot : Bots()) {
        if (bot->rank == rank) {
            return bot;
        }
    }
    return player.Get();
}

Runner* RushModeManager::FindWinner() const {
    Runner* you = player.Get();
    if (you != nullptr && you->level == MAX_LEVEL) {
        return you;
    }
    for (Runner* bot : Bots()) {
        if (bot->level == MAX_LEVEL) {
            return bot;
        }
    }
    return nullptr;
}

int RushModeManager::GetPlayerPrize(int rank) {
    // Rank 4 reads entry 3 and pays 300; ranks outside the table pay 0, which covers the 0
    // GetPrize passes without a player.
    if (rank < 1 || rank > static_cast<int>(kPlaceCoins.size())) {
        return 0;
    }
    return kPlaceCoins[static_cast<std::size_t>(rank - 1)];
}

void RushModeManager::EndRace() {
    const int rank = player ? player->rank : 0;
    if (rank < 1 || rank > kBots + 1) {
        return;
    }
    SetLabel(textRank,
             std::string("You finished in ") + kPlaceText[static_cast<std::size_t>(rank - 1)] + " place");
    // Places 3, 4 and 5 share the last medal: rank 5 is capped at 3 and shows index 2.
    const std::size_t shown = static_cast<std::size_t>(std::min(rank, 3) - 1);
    for (std::size_t i = 0; i < medals.size(); ++i) {
        WidgetActions::Show(medals[i], i == shown);
    }
    if (rank == 1) {
        racePrize = RacePrize::SKIN;
        SetLabel(textClaim, "Awesome");
        GetRandomSkin();
        return;
    }
    racePrize = RacePrize::COIN;
    SetLabel(textClaim, "<sprite=0> " + std::to_string(GetPlayerPrize(rank)));
    if (ChestItem* card = itemPrize.Get()) {
        card->InitPrize(PrizeType::COINS);
    }
}

// If the draw yields nothing the card keeps its former prize, and GetPrize then withholds it
// because that skin is already owned.
void RushModeManager::GetRandomSkin() {
    ChestItem* card = itemPrize.Get();
    if (card == nullptr) {
        return;
    }
    if (const std::optional<PrizeItemType> skin = SkinPrize::Draw()) {
        card->prize = *skin;
        card->InitPrize(PrizeType::SKINS);
    }
}

void RushModeManager::GetPrize() {
    ChestItem* card = itemPrize.Get();
    if (racePrize == RacePrize::SKIN) {
        // With every skin owned the draw found none: first place has no prize.
        if (card != nullptr && !ShopKind::Of(PrizeItemType::ShopKindOf(card->prize.GetSkinType()))
                                    .IsOwned(card->prize.GetIndex())) {
            card->GetPrize(PrizeType::SKINS, 0);
        }
    } else if (RaceScreens* screens = raceScreens.Get()) {
        screens->AddCoin(GetPlayerPrize(player ? player->rank : 0));
    }
    if (RaceScreens* screens = raceScreens.Get()) {
        screens->OpenRacePrize(false);
        screens->CloseRaceBoard();
    }
}

void RushModeManager::DeleteRace() {
    // Ends the update first, or it could resume afterwards, move and rank the runners again and
    // open the prize for a race that is gone.
    StopRankUpdate();
    if (Runner* you = player.Get()) {
        you->level = 0;
        SetRunnerPosition(*you);
    }
    for (Runner* bot : Bots()) {
        bot->level = 0;
        SetRunnerPosition(*bot);
    }
}

void RushModeManager::RotateLight(bool isRotate) {
    rr::GameObject* light = prizeLight.Get();
    if (light == nullptr) {
        return;
    }
    // A turn already running is killed first so that two never add up; with isRotate false this
    // alone stops the light where it is.
    rr::Tweens::Kill(light->GetTransform());
    if (isRotate) {
        // Each loop adds 360 degrees in 3 seconds; linear easing keeps 120 degrees a second across
        // the restart.
        rr::Tweens::LocalRotate(light->GetTransform(), {0.0f, 0.0f, 360.0f}, kLightTurnSeconds,
                                rr::RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(rr::Ease::Linear)
            .SetLoops(-1, rr::LoopType::Restart);
    }
}

void RushModeManager::LoseHeart() {
    CountDownRushMode* own = CountDownRushMode::instance;
    RaceScreens* screens = raceScreens.Get();
    if (own == nullptr || screens == nullptr) {
        rr::Log::Warning("RushModeManager: the race screen's heart display has not been shown yet");
        return;
    }
    own->SpendHeart(CountDownChallenge::instance, screens->Hearts(), [this] {
        // Looked up again because the spend may call back later, when the screens fetched above
        // could be gone.
        RaceScreens* board = raceScreens.Get();
        if (board == nullptr) {
            return;
        }
        board->OpenRaceIntro(false);
        // The bots are drawn before the board goes up, since IsRunning turns true with the board.
        Init();
        board->ShowRaceBoard();
    });
}
