/*
 * Settles a coin or ticket balance first, then lets two coroutines bring the screen up to date:
 * RollUp moves the label from the old balance to the new one, and Burst keeps the image origin and
 * the input block up while the images fly. Because the money is handled before either coroutine
 * starts, an interrupted animation costs only the display.
 */
#include "game/ui/CoinCounter.h"

#include "engine/base/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/common/SavedKeys.h"
#include "game/core/DataGame.h"
#include "game/meta/DailyTaskManager.h"
#include "game/meta/TaskManager.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/CollectCoin.h"
#include "game/ui/CollectTicket.h"

#include <string>

void CoinCounter::AddCoin(int id, int coin) {
    CanvasManager* canvas = CanvasManager::instance;
    if (canvas == nullptr || DataGame::instance == nullptr) {
        return;
    }
    // Read before SetCurrentCoin changes the balance, because RollUp needs the old value as its
    // starting point.
    const int pre = rr::Preferences::Shared().GetInt(SavedKeys::COIN);
    DataGame::instance->SetCurrentCoin(pre + coin);
    if (TaskManager::instance != nullptr) {
        TaskManager::instance->SetProgressCoinTask(coin);
    }
    DailyTaskManager::SetProgressCoinTask(coin);
    StartCoroutine(RollUp(canvas->txtCoin, pre, coin));
    // Checked only after the payment, so a bad id loses the burst but not the coins.
    if (id < 0 || static_cast<std::size_t>(id) >= canvas->animCoin.size()) {
        rr::Log::Warning("CoinCounter: no coin burst " + std::to_string(id));
        return;
    }
    if (CollectCoin* burst = canvas->animCoin[static_cast<std::size_t>(id)].Get()) {
        StartCoroutine(Burst(burst->GetGameObject()));
        burst->Collect();
    }
}

// Tickets go straight to the preferences, without DataGame and without counting toward a task.
void CoinCounter::AddTicket(int ticket) {
    CanvasManager* canvas = CanvasManager::instance;
    if (canvas == nullptr) {
        return;
    }
    const int pre = rr::Preferences::Shared().GetInt(SavedKeys::TICKET);
    if (pre + ticket >= 0) {
        rr::Preferences::Shared().SetInt(SavedKeys::TICKET, pre + ticket);
    }
    StartCoroutine(RollUp(canvas->txtTicket, pre, ticket));
    if (CollectTicket* burst = canvas->animTicket.Get()) {
        StartCoroutine(Burst(burst->GetGameObject()));
        burst->Collect();
    }
}

rr::Routine CoinCounter::RollUp(rr::Ref<rr::Text> label, int pre, int amount) {
    // Held in single precision as the counter always was: time falls just
    // below 0 after the tenth step, so there are exactly ten.
    float time = 1.0f;
    float shown = static_cast<float>(pre);
    // Integer division drops the remainder: 25 coins on 100 give 2 a step, so the steps end at
    // 120. Amounts under ten give 0 and the label stands still until the end.
    const float perStep = static_cast<float>(amount / 10);
    while (time >= 0.0f && shown >= 0.0f) {
        shown += perStep;
        time -= kStep;
        if (rr::Text* text = label.Get()) {
            text->text = std::to_string(static_cast<int>(shown));
        }
        co_await rr::WaitForSeconds(kStep);
    }
    // Writes the exact total, making up what the division dropped: 125 in the example above.
    if (rr::Text* text = label.Get()) {
        text->text = std::to_string(pre + amount);
    }
}

rr::Routine CoinCounter::Burst(rr::Ref<rr::GameObject> burst) {
    CanvasManager* canvas = CanvasManager::instance;
    rr::Ref<rr::GameObject> hidePanel = canvas->hidePanel;
    if (rr::GameObject* panel = hidePanel.Get()) {
        panel->SetActive(true);
    }
    if (rr::GameObject* origin = burst.Get()) {
        origin->SetActive(true);
    }
    // Outlasts the longest flight in CollectCoin::kFlights, 0.7 + 0.6 = 1.3 s, so the origin is
    // not hidden under a coin still in the air.
    co_await rr::WaitForSeconds(kBurstSeconds);
    if (rr::GameObject* origin = burst.Get()) {
        origin->SetActive(false);
    }
    if (rr::GameObject* panel = hidePanel.Get()) {
        panel->SetActive(false);
    }
}
