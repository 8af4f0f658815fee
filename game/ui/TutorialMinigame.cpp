/*
 * Blinks a tapping mark on a hand while play is held. StartTutor replaces a running Tap with a new
 * one, and StopTutor ends it and deactivates this object.
 */
#include "game/ui/TutorialMinigame.h"

#include "engine/scene/GameObject.h"
#include "game/core/GameManager.h"
#include "game/ui/ShowHide.h"

void TutorialMinigame::StartTutor() {
    if (mStartTutorIE) {
        StopCoroutine(mStartTutorIE);
    }
    mStartTutorIE = StartCoroutine(Tap());
}

rr::Routine TutorialMinigame::Tap() {
    ShowHide::Set(hand, true);
    ShowHide::Set(handClick, false);
    if (GameManager::instance != nullptr) {
        GameManager::instance->SetIsPlay(false);
    }
    // The loop has no exit of its own; one round lasts 0.5 + 2 = 2.5 seconds.
    for (;;) {
        ShowHide::Set(handClick, true);
        co_await rr::WaitForSeconds(0.5f);
        ShowHide::Set(handClick, false);
        co_await rr::WaitForSeconds(2.0f);
    }
}

void TutorialMinigame::StopTutor() {
    if (mStartTutorIE) {
        StopCoroutine(mStartTutorIE);
        mStartTutorIE = {};
    }
    ShowHide::Set(hand, false);
    GetGameObject().SetActive(false);
}
