#pragma once

// One display of the shared heart pool and its recovery timer. Both modes'
// displays derive from this and read and write the same saved keys, so they
// draw on one pool; they differ only in how they reach "HEART".
//
// Design note. The recovery period is measured on wall-clock stamps
// ("HeartTime"), so it runs while the game is closed; "HeartTimeLeft" is the
// time left as last computed, rewritten every frame while a period runs and
// a display is active. A period that ends gives one heart and starts the next
// period at once, so a long absence gives one heart back, not several. An
// inactive display does nothing; the stamp lets the next one catch up.

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/timing/Behaviour.h"
#include "engine/timing/Routine.h"
#include "engine/ui/Text.h"
#include "game/common/SavedKeys.h"
#include "game/core/SavedInt.h"
#include "game/modes/HeartScreens.h"

#include <functional>
#include <string>

class HeartCountDown : public rr::Behaviour {
public:
    static constexpr int MAX_HEART = 5;
    static constexpr int RECOVER_TIME = 900;
    // The lose-heart animation's length.
    static constexpr float kAnimHeartSeconds = 1.0f;
    // Refills are not capped at MAX_HEART; beyond this a saved count is damage.
    inline static constexpr SavedInt kSavedHeart{SavedKeys::HEART, 0, 0, 99};

    float timeValue = static_cast<float>(RECOVER_TIME);
    int curHeart = 0;
    rr::Ref<rr::Text> timerText;
    rr::Ref<rr::Text> curHeartTxt;
    // The heart icon the lose-heart animation beats; still otherwise.
    rr::Ref<rr::GameObject> animHeart;

    // First activation: loads curHeart from the pool and shows it.
    void Start() override;
    void Update() override { ShowHeart(); }

    // Starts a recovery period now.
    void SaveHeart();
    // Sets the count shown and saved, unclamped.
    void SetHeart(int heart);
    // The per-frame step: counts the running period down, or ends it with
    // one heart and a new period while the pool is not full.
    void ShowHeart();
    // "{0:00}:{1:00}:{2:00}" of hours, total minutes and seconds, or "Full".
    void DisplayTime(float timeToDisplay);
    void DisplayFull();

    int GetMaxHeart() const { return MAX_HEART; }
    int GetRecoverTime() const { return RECOVER_TIME; }
    int GetHeart() const { return curHeart; }
    rr::Ref<rr::GameObject> GetAnimHeart() const { return animHeart; }

    // A mode's entry fee, paid from this display (other, when it has been
    // shown, shows the same count afterwards): without a heart the
    // more-lives offer opens and nothing else happens; otherwise input is
    // blocked, a period starts if none runs, one heart goes, the icon beats
    // and then continuation runs. Returns whether the heart was spent.
    bool SpendHeart(HeartCountDown* other, HeartScreens& screens, std::function<void()> continuation);

    // SetHeart on a display, or straight into the pool for one that has not
    // been shown yet (it loads the pool when it first is).
    static void SetHeartOf(HeartCountDown* display, int heart);

    // The label of a time left, clamped to 0 and to 99 hours (the hour field
    // is whole hours, the minute field total minutes).
    static std::string TimerLabel(float timeToDisplay);

protected:
    virtual int ReadHeart() const = 0;
    virtual void WriteHeart(int heart) = 0;

private:
    // Seconds left in the running period: RECOVER_TIME less the time since
    // its stamp. A stamp that cannot be read is mended to now.
    float TimeLeft();
    rr::Routine AnimHeart(std::function<void()> continuation);
};
