/*
 * Polls the local ad SDK once a frame and mirrors it in the UI: the card follows the current
 * full-screen show, the strip follows the banner's visible and loaded state. Control runs back
 * through CloseCard, which tells the SDK whether the countdown had run out. mOpen, mClosing and
 * mOpenedAt carry the card's state between frames. With another SDK or none the presenter leaves
 * the card and strip alone.
 */
#include "game/scene/AdPresenter.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/timing/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "game/audio/GameClips.h"
#include "game/services/AppConfig.h"
#include "game/ui/UiKit.h"
#include "sdk/LocalAdsSdk.h"

#include <cmath>
#include <string>

namespace {

constexpr glm::vec2 kCardSize{900.0f, 760.0f};
// On the bottom edge of every screen shape, as tall as the room the HUD
// leaves under its bottom row.
constexpr glm::vec2 kBannerSize{960.0f, 130.0f};
constexpr glm::vec2 kBottomEdge{0.5f, 0.0f};

sdk::LocalAdsSdk* StandIn() {
    return dynamic_cast<sdk::LocalAdsSdk*>(sdk::AdsSdk::Current());
}

} // namespace

AdPresenter& AdPresenter::Create(rr::Scene& scene) {
    rr::GameObject& object = scene.CreateGameObject("AdPresenter");
    scene.DontDestroyOnLoad(object);
    // Built inactive and switched on last, so the component does not run until its references are
    // set.
    object.SetActive(false);
    object.AddComponent<rr::Canvas>().sortingOrder = kSortingOrder;
    object.AddComponent<rr::UiInput>();
    rr::Transform& canvas = object.GetTransform();
    const UiKit kit(scene, GameClips::Click());

    const DialogParts parts = kit.Dialog(canvas, "AdCard", kCardSize, "Ad");
    rr::Text& label =
        kit.Label(parts.panel.GetTransform(), "Countdown", {0.0f, -60.0f}, {800.0f, 200.0f}, "", 64.0f);
    rr::Image& strip = kit.Panel(canvas, "Banner", {0.0f, kBannerSize.y * 0.5f}, kBannerSize);
    strip.GetComponent<rr::RectTransform>()->SetAnchors(kBottomEdge, kBottomEdge);
    kit.Label(strip.GetTransform(), "Text", {0.0f, 0.0f}, kBannerSize, "Advertisement", 48.0f);
    strip.GetGameObject().SetActive(false);

    AdPresenter& presenter = object.AddComponent<AdPresenter>();
    presenter.card = rr::Ref<rr::GameObject>(parts.root);
    presenter.title = rr::Ref<rr::Text>(parts.title);
    presenter.countdown = rr::Ref<rr::Text>(label);
    presenter.banner = rr::Ref<rr::GameObject>(strip.GetGameObject());
    parts.btnClose.onClick.AddListener([&presenter] { presenter.CloseCard(); });
    object.SetActive(true);
    return presenter;
}

void AdPresenter::Awake() {
    if (sdk::LocalAdsSdk* ads = StandIn()) {
        ads->SetInteractiveViewer(true);
    }
}

double AdPresenter::Remaining() const {
    // Unscaled time keeps the countdown going while play is paused; past the end the result turns
    // negative.
    return AppConfig::Ads().mediation.showSeconds - (rr::Time::UnscaledNow() - mOpenedAt);
}

void AdPresenter::Update() {
    sdk::LocalAdsSdk* ads = StandIn();
    if (ads == nullptr) {
        return;
    }
    UpdateCard();
    const std::string& unit = AppConfig::Ads().bannerUnitId;
    // A banner asked for but not loaded yet keeps the strip hidden.
    const bool shown =
        ads->IsViewVisible(sdk::AdFormat::Banner, unit) && ads->IsViewLoaded(sdk::AdFormat::Banner, unit);
    if (banner->ActiveSelf() != shown) {
        banner->SetActive(shown);
    }
}

void AdPresenter::UpdateCard() {
    const auto& showing = StandIn()->CurrentShow();
    // A closed ad stays the stand-in's until its next pump.
    if (!showing) {
        mClosing = false;
    }
    // mClosing keeps the card shut in the frames after CloseCard while the SDK still reports the
    // closed show; without it the card would open again with a fresh countdown.
    if (showing && !mOpen && !mClosing) {
        mOpen = true;
        mOpenedAt = rr::Time::UnscaledNow();
        title->text = std::string(sdk::AdFormatName(showing->format));
        card->SetActive(true);
    } else if (!showing && mOpen) {
        mOpen = false;
        card->SetActive(false);
    }
    if (mOpen) {
        const double remaining = Remaining();
        // Rounded up, so 2.1 seconds left reads 3 and the reward text appears only at zero, the
        // same limit CloseCard uses.
        countdown->text = remaining > 0.0
                              ? "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining)))
                              : std::string("Reward earned");
    }
}

void AdPresenter::CloseCard() {
    sdk::LocalAdsSdk* ads = StandIn();
    if (ads == nullptr || !mOpen) {
        return;
    }
    ads->Close(Remaining() <= 0.0);
    mOpen = false;
    mClosing = true;
    card->SetActive(false);
}
