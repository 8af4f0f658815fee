#pragma once

// The more-lives dialog: one heart for a watched rewarded ad, and the screens
// a heart spend needs (this offer and the input block).

#include "engine/scene/Ref.h"
#include "engine/timing/Behaviour.h"
#include "engine/ui/Button.h"
#include "game/modes/HeartScreens.h"
#include "game/services/ShowResult.h"

class MoreLives : public rr::ComponentOf<MoreLives, rr::Behaviour>, public HeartScreens {
public:
    rr::Ref<rr::Button> btnAddHeart;

    void Awake() override;

    // The refill: asks for a rewarded ad under the loading overlay.
    void AddHeart();

    void OpenMoreLives() override;
    void BlockInput() override;

private:
    // A watched ad gives one heart, unclamped, and closes the offer; a failed
    // one opens the ad-failure dialog; a skipped one leaves the offer open.
    void OnAddHeartAd(ShowResult result);
};
