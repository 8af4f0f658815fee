#pragma once

// The ad stand-in's face in the window: a full-screen ad on screen is a card
// over the game (its format, a countdown and a close button) and a visible
// banner a strip at the bottom centre. Closing the card after the countdown
// counts as watched to the reward, closing it earlier as skipped; with the
// presenter there the stand-in waits for the close instead of its timer.
// Lives on a persistent object with its own canvas above every screen; made
// only for window runs with ads on (headless runs take their outcomes from
// the settings and the `ads` automation).

#include "engine/scene/Ref.h"
#include "engine/timing/Behaviour.h"

namespace rr {
class GameObject;
class Scene;
class Text;
} // namespace rr

class AdPresenter : public rr::BehaviourOf<AdPresenter> {
public:
    static constexpr int kSortingOrder = 100;

    // The presenter on a new persistent root with its canvas, card and strip.
    static AdPresenter& Create(rr::Scene& scene);

    void Awake() override;
    void Update() override;

    // The viewer's close: watched to the reward once the countdown has run.
    void CloseCard();

    rr::Ref<rr::GameObject> card;
    rr::Ref<rr::Text> title;
    rr::Ref<rr::Text> countdown;
    rr::Ref<rr::GameObject> banner;

private:
    void UpdateCard();
    double Remaining() const;

    bool mOpen = false;
    bool mClosing = false;
    double mOpenedAt = 0.0;
};
