#pragma once

// One row of the challenge list: the challenge's number and price, its play
// button, the buy button that stands over play until the challenge is
// bought, and the lock overlay that covers the whole row (and so both
// buttons) while the saved level is below the unlock level.

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/timing/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

struct ScriptableChallengeData;

class Challenge : public rr::ComponentOf<Challenge, rr::Behaviour> {
public:
    int challengeNum = 0;
    int prize = 0;
    int time = 0;
    int move = 0;
    int cost = 0;
    rr::Ref<rr::Button> btnPlay;
    rr::Ref<rr::Button> btnBuy;
    rr::Ref<rr::Text> challengeTxt;
    rr::Ref<rr::Text> costTxt;
    rr::Ref<rr::Text> lockLevelText;
    rr::Ref<rr::GameObject> lockLevel;
    // The limits as the row shows them, "01:30" and "12".
    rr::Ref<rr::Text> timeTxt;
    rr::Ref<rr::Text> moveTxt;

    // Finds its parts by name in the row (a copy of the list's template):
    // btnPlay, btnBuy (with costTxt), Badge/challengeTxt, timeTxt, moveTxt,
    // lockLevel (with lockLevelText).
    void Awake() override { FindParts(); }
    // Binds play and buy.
    void Start() override;

    // Copies an entry of the table and shows its number, price and limits.
    void SetData(const ScriptableChallengeData& data);

    // Play: a heart from the challenge screen's display, then this challenge
    // (without a heart, the more-lives offer and nothing else).
    void InitChallenge();
    // Buy: coins − cost when there are enough, and the buy button goes.
    void BuyChallenge();
    // The buy button while not bought.
    void Init();
    void LockLevel(bool isLock, int level);

private:
    // A row is filled before it first wakes (its list is hidden then), so
    // the parts are found by whichever comes first.
    void FindParts();
};
