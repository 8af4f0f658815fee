#pragma once

// The login calendar: a row of seven day cards, one prize each, claimed one a
// calendar day in order from day 1 to day 7 and then from day 1 again. A
// missed day does not reset the row; the next claim is the next card. The
// screens open the calendar at the end of loading while a claim is due
// ("DailyTimeLeft_" at 0 or less) and it closes itself after a claim.
//
// Lives on the canvas object (never hidden) beside its timer, so the
// claim's sequence runs to its end whatever the dialog does.

#include "engine/scene/Ref.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/scene/Template.h"
#include "engine/timing/Behaviour.h"
#include "engine/ui/Button.h"
#include "game/meta/CountDownDaily.h"
#include "game/meta/LoginItem.h"
#include "game/meta/ScriptableDailyLoginDatas.h"

#include <vector>

class DailyLoginManager : public rr::SceneSingleton<DailyLoginManager, rr::Behaviour> {
public:
    inline static DailyLoginManager* instance = nullptr;
    inline static constexpr int MAX_DAY = 7;
    // The claimed look shows this long after a claim before the row is
    // refreshed, and the dialog closes this long after that.
    static constexpr float kRefreshDelay = 0.5f;
    static constexpr float kCloseDelay = 1.5f;

    ScriptableDailyLoginDatas datas;
    rr::Ref<rr::GameObject> listDays;
    rr::Template itemDay;
    rr::Ref<rr::Button> btnClaim;
    rr::Ref<CountDownDaily> cowntDown;
    int curDay = 1;

    // The claim button starts the claim.
    void Awake() override;
    // The saved day, the cards, their looks.
    void Start() override;

    // Makes MAX_DAY cards from itemDay under listDays.
    void CrateDays();
    // Every card's label, prize, claimed look and claimable highlight.
    void Init();
    // Starts the claim: the current card pays, the day advances, the row
    // shows the claim, then the dialog closes.
    void Claim();
    // The next day in the row (after day 7, day 1) saved and current, and
    // the count-down restarted.
    void NextDay();

    const std::vector<rr::Ref<LoginItem>>& Cards() const { return mCards; }
    bool IsClaiming() const { return static_cast<bool>(mClaimIE); }

private:
    rr::Routine ClaimReward();
    void SetClaimInteractable(bool interactable);

    std::vector<rr::Ref<LoginItem>> mCards;
    rr::RoutineHandle mClaimIE;
};
