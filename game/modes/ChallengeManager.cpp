/*
 * Builds the challenge rows, then takes over as the current level controller when one is started.
 * A row's limits are copied in by SetChallenge, SetMove and the countDown sequence use them up,
 * and CheckFailed turns a spent limit into a loss. A win ends in one of two claims, which record
 * the reward and return to the list. The mode stays CHALLENGE through all of this until
 * CloseChallenge restores the normal level.
 */
#include "game/modes/ChallengeManager.h"

#include "engine/base/Log.h"
#include "engine/base/NetworkReachability.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "game/audio/MusicsManager.h"
#include "game/core/DataGame.h"
#include "game/core/LevelControl.h"
#include "game/core/ObjectPooling.h"
#include "game/modes/Challenge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// An unset button is skipped, so a scene can leave out those it does not have.
void OnClick(const rr::Ref<rr::Button>& button, std::function<void()> action) {
    if (rr::Button* widget = button.Get()) {
        widget->onClick.AddListener(std::move(action));
    }
}

} // namespace

void ChallengeManager::Awake() {
    ChallengeClock::current = this;
}

void ChallengeManager::OnDestroy() {
    // Clears the door only while it still points here, so a manager that has registered since
    // keeps its place.
    if (ChallengeClock::current == this) {
        ChallengeClock::current = nullptr;
    }
}

void ChallengeManager::Start() {
    OnClick(btnAddCoin, [this] { OpenChallenge(); });
    OnClick(btnAddTicket, [this] { OpenChallengeWithTicket(); });
    OnClick(btnClose, [this] { CloseChallenge(); });
    OnClick(backgroundClose, [this] { CloseChallenge(); });
    // The more-lives dialog wires its own refill button; btnAddHeart is only
    // bound when a scene gives the challenge screen a second one.
    OnClick(btnAddHeart, [this] { AddHeart(); });
    CreateChallenge();
}

void ChallengeManager::CreateChallenge() {
    rr::GameObject* list = challengeList.Get();
    if (list == nullptr || !itemChallenge.IsValid()) {
        return;
    }
    // The rows are found again by child position, and InitChallenge looks one up by challengeNum.
    // An entry's challengeNum therefore has to equal its index in datas, and the list must hold no
    // other children ahead of the rows.
    for (int index = 0; index < MAX_CHALLENGE; ++index) {
        rr::GameObject& row = GetGameObject().GetScene().Instantiate(itemChallenge, &list->GetTransform());
        row.SetName("Challenge" + std::to_string(index));
        row.GetComponent<Challenge>()->SetData(datas.GetItem(index));
    }
    Init();
}

void ChallengeManager::Init() {
    const int saved = DataGame::kSavedLevel.Read();
    for (int index = 0; index < MAX_CHALLENGE; ++index) {
        Challenge* row = ItemAt(index);
        if (row == nullptr) {
            continue;
        }
        row->GetGameObject().SetActive(true);
        row->Init();
        const int unlock = datas.GetItem(index).unlockLevel;
        // Reaching the unlock level is enough: with an unlock level of 10, a saved 9 is locked and
        // a saved 10 is open.
        row->LockLevel(saved < unlock, unlock);
    }
}

Challenge* ChallengeManager::ItemAt(int n) const {
    rr::GameObject* list = challengeList.Get();
    // Covers the starting challengeNum of -1 as well as a list with fewer rows than expected.
    if (list == nullptr || n < 0 || static_cast<std::size_t>(n) >= list->GetTransform().ChildCount()) {
        return nullptr;
    }
    return list->GetTransform()
        .GetChild(static_cast<std::size_t>(n))
        .GetGameObject()
        .GetComponent<Challenge>();
}

// Copies the limits, so play counts down this object's own time and move while the row keeps the
// full values for the next start.
void ChallengeManager::SetChallenge(const Challenge& challenge) {
    challengeNum = challenge.challengeNum;
    time = challenge.time;
    prize = challenge.prize;
    move = challenge.move;
    SetTextMove();
}

void ChallengeManager::InitChallenge() {
    if (rr::Camera* camera = rr::Camera::Main()) {
        camera->GetTransform().SetPosition(cameraPos);
    }
    // The normal level in play goes with its controller's timer and win.
    if (GameManager::instance != nullptr && GameManager::instance != this) {
        GameManager::instance->ClearLevel();
    }
    if (MusicsManager::instance != nullptr) {
        MusicsManager::instance->InitSound();
    }
    if (ChallengeScreens* list = challengeScreens.Get()) {
        list->OpenChallenge(false);
    }
    mode = Mode::CHALLENGE;
    GameManager::instance = this;
    Challenge* row = ItemAt(challengeNum);
    if (ObjectPooling::instance == nullptr || row == nullptr) {
        rr::Log::Error("ChallengeManager: challenge " + std::to_string(challengeNum) + " cannot be built");
        return;
    }
    // A failed build ends the start here, before the limits panel opens or the clock runs.
    if (!BuildLevel(ObjectPooling::instance->GetChallenge(challengeNum))) {
        return;
    }
    OpenCondition(true);
    SetChallenge(*row);
    if (LevelScreens* canvas = screens.Get()) {
        canvas->setTextLevel("Challenge " + std::to_string(challengeNum));
        canvas->ShowTutor(nullptr);
        canvas->SetLevelButtons(false, false);
    }
    // Ends every coroutine of this component, including a tick sequence left from an earlier
    // challenge, so the clock below is the only one. Anything started on this component earlier in
    // the method would be lost too.
    StopAllCoroutines();
    countDownIE = StartCoroutine(countDown());
    if (DataGame::instance != nullptr) {
        DataGame::instance->SetAds("Challenge");
    }
    if (!rr::NetworkReachability::IsReachable()) {
        rr::Log::Warning("Error. Check internet connection!");
        if (LevelScreens* canvas = screens.Get()) {
            canvas->OpenCheckInternet(true);
        }
    }
}

// Stopping before starting keeps a single sequence. The new one shows the current time without
// taking a second: resumed at 42, it shows 42 and goes to 41 a second later.
void ChallengeManager::CountDown(bool isCount) {
    if (countDownIE) {
        StopCoroutine(countDownIE);
        countDownIE = {};
    }
    if (isCount) {
        countDownIE = StartCoroutine(countDown());
    }
}

// The first pass takes nothing off, so the full limit is seen. With a time of 3 and play
// undisturbed, the label shows 3, 2 and 1, and the fourth pass finds 0 and loses, three seconds
// after the start. A move past the limit is also noticed only here, so that loss can come up to a
// second after the drag.
rr::Routine ChallengeManager::countDown() {
    for (bool first = true;; first = false) {
        if (!first) {
            time -= 1;
        }
        // Lost once is enough: a dialog that resumes play over the lose
        // screen must not start it again.
        if (!isLose && CheckFailed()) {
            GameManager::instance->SetIsLose(true);
            GameManager::instance->SetIsPlay(false);
            if (LevelControl::instance != nullptr) {
                LevelControl::instance->SetManEnd();
            }
            if (ChallengeScreens* list = challengeScreens.Get()) {
                list->OpenLoseChallenge(true);
            }
        }
        const ChallengeScreens* list = challengeScreens.Get();
        if (time < 0 || !isPlay || isLose || (list != nullptr && list->IsWinChallengeOpen())) {
            break;
        }
        DisplayTime(static_cast<float>(time));
        co_await rr::WaitForSeconds(1.0f);
    }
    countDownIE = {};
}

bool ChallengeManager::CheckFailed() const {
    // The limits keep their last values after a challenge, so the mode test stops them from
    // counting in a normal level. No time left is a loss, but no moves left is not: the last
    // allowed drag may still win.
    return mode == Mode::CHALLENGE && (time <= 0 || move < 0);
}

void ChallengeManager::SetMove() {
    // Stops at -1, the value CheckFailed looks for. From a limit of 1, the first drag gives 0 and
    // the second -1; the label shows 0 for both.
    if (move >= 0) {
        move -= 1;
        SetTextMove();
    }
}

void ChallengeManager::SetTextMove() {
    if (rr::Text* label = moveText.Get()) {
        label->text = std::to_string(std::max(move, 0));
    }
}

// Minutes are not folded into hours: 90 gives "01:30" and 3725 gives "62:05".
std::string ChallengeManager::ClockLabel(float timeToDisplay) {
    const float t = std::max(timeToDisplay, 0.0f);
    char label[16];
    std::snprintf(label, sizeof label, "%02d:%02d", static_cast<int>(std::floor(t / 60.0f)),
                  static_cast<int>(std::floor(std::fmod(t, 60.0f))));
    return label;
}

void ChallengeManager::DisplayTime(float timeToDisplay) {
    if (rr::Text* label = timerText.Get()) {
        label->text = ClockLabel(timeToDisplay);
    }
}

int ChallengeManager::GetPrize() const {
    // A non-zero saved reward means the challenge was won before. Ask for the prize before the
    // claim, since a first claim sets that mark and switches the answer to levelCoin.
    return DataGame::instance->GetChallengeReward(challengeNum) != 0 ? levelCoin : prize;
}

void ChallengeManager::WinChallenge() {
    if (ChallengeScreens* list = challengeScreens.Get()) {
        list->OpenWinChallenge(true);
    }
}

void ChallengeManager::OpenChallenge() {
    DataGame& saved = *DataGame::instance;
    if (saved.GetChallengeReward(challengeNum) != 0) {
        AddCoin(levelCoin);
    } else {
        saved.SetChallengeReward(challengeNum, prize);
        AddCoin(prize);
    }
    BackToList();
}

void ChallengeManager::OpenChallengeWithTicket() {
    // Sets the same mark as the coin claim, so a first win pays either the prize or a ticket, and
    // later wins pay levelCoin.
    DataGame::instance->SetChallengeReward(challengeNum, prize);
    if (LevelScreens* canvas = screens.Get()) {
        canvas->AddTicket(1);
    }
    BackToList();
}

void ChallengeManager::BackToList() {
    if (ChallengeScreens* list = challengeScreens.Get()) {
        list->OpenWinChallenge(false);
        list->OpenChallenge(true);
    }
    // Refreshes the locks and buy buttons from the saved game before the player picks again.
    Init();
}

void ChallengeManager::CloseChallenge() {
    if (ChallengeScreens* list = challengeScreens.Get()) {
        list->OpenChallenge(false);
    }
    // With no challenge started, closing the list is all there is to do.
    if (mode != Mode::CHALLENGE) {
        return;
    }
    CountDown(false);
    ClearLevel();
    // The mode has to change before InitLevel, so that the next level is set up as a normal one
    // and CheckFailed ignores the old limits.
    mode = Mode::DEFAULT;
    OpenCondition(false);
    GameManager::instance->InitLevel();
}

void ChallengeManager::OpenCondition(bool isOpen) {
    if (rr::GameObject* panel = condition.Get()) {
        panel->SetActive(isOpen);
    }
}

void ChallengeManager::AddHeart() {
    if (ChallengeScreens* list = challengeScreens.Get()) {
        list->AddHeart();
    }
}
