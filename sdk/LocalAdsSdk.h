#pragma once

#include "sdk/AdsSdk.h"
#include "sdk/PumpQueue.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

// The ad-mediation SDK of this build: no network, ads made up on the spot.
//
// Design note. Everything it tells comes from Pump, which its owner calls
// once per frame. A load ends loadLatencySeconds later, filled with the
// probability fillRate (else failed with loadFailureCode). A shown full-screen
// ad fails to display with the probability displayFailureRate; otherwise it is
// displayed (and paid for) at the next pump and closed showSeconds later, with
// the reward just before the close when the viewer watches to the reward. A
// banner view is paid for when it is first visible after a load. The
// automation overrides both draws: SetFill forces every load to fill or fail,
// SetNextOutcome decides the next full-screen show. An interactive viewer
// (the window's overlay card) takes over the close: while it is set, a shown
// ad stays open until Close is called.
class LocalAdsSdk : public AdsSdk {
public:
    enum class Outcome { Finished, Skipped, Failed };
    struct Settings {
        double loadLatencySeconds = 1.0;
        double fillRate = 1.0;
        AdErrorCode loadFailureCode = AdErrorCode::NoFill;
        double displayFailureRate = 0.0;
        bool watchToReward = true;
        double showSeconds = 5.0;
        // Some networks send the reward only after the close, at the next pump.
        bool rewardAfterClose = false;
        double revenue = 0.002;
        std::string networkName = "LocalNetwork";
    };
    // Monotonic seconds (the game passes its unscaled frame clock).
    using Clock = std::function<double()>;
    // The full-screen ad on screen and its format, or none.
    struct Showing {
        AdFormat format;
        std::string unit;
        double shownAt;
    };

    LocalAdsSdk(Settings settings, Clock clock);

    void Pump();

    Subscription SubscribeInitialized(std::function<void()> handler) override;
    void Initialize(const std::string& sdkKey) override;
    Subscription Subscribe(AdFormat format, Listener listener) override;
    void Load(AdFormat format, const std::string& unit) override;
    bool IsReady(AdFormat format, const std::string& unit) const override;
    void Show(AdFormat format, const std::string& unit) override;
    void CreateView(AdFormat format, const std::string& unit, Position position) override;
    void SetViewVisible(AdFormat format, const std::string& unit, bool visible) override;
    void SetBannerBackgroundColor(const std::string& unit, Color color) override;

    // nullopt: back to the fill rate.
    void SetFill(std::optional<bool> fill) { mFill = fill; }
    std::optional<bool> Fill() const { return mFill; }
    void SetNextOutcome(std::optional<Outcome> outcome) { mNextOutcome = outcome; }
    std::optional<Outcome> NextOutcome() const { return mNextOutcome; }

    // A viewer that closes shown ads itself (see the design note).
    void SetInteractiveViewer(bool interactive) { mInteractive = interactive; }
    const std::optional<Showing>& CurrentShow() const { return mShowing; }
    // The viewer closes the ad on screen, having watched to the reward or not.
    void Close(bool watched);

    bool IsViewVisible(AdFormat format, const std::string& unit) const;
    bool IsViewLoaded(AdFormat format, const std::string& unit) const;
    // Loads asked for, per format and unit, for tests and the automation.
    int LoadCount(AdFormat format, const std::string& unit) const;
    bool IsInitialized() const { return mInitialized; }

private:
    using Key = std::pair<AdFormat, std::string>;

    // Tells every listener of the format that has a handler for it.
    template <class Handler, class... Args>
    void Notify(AdFormat format, Handler Listener::*handler, const Args&... args) {
        // A copy: a handler may subscribe another.
        const auto listeners = mListeners[format];
        for (const auto& weak : listeners) {
            const auto listener = weak.lock();
            if (listener && (*listener).*handler) {
                ((*listener).*handler)(args...);
            }
        }
    }
    bool DrawFill();
    Outcome DrawOutcome();
    AdInfo Info(AdFormat format, const std::string& unit, double revenue = 0.0) const;
    void Later(double delay, std::function<void()> notify);
    void EndShow(bool rewarded);
    void PayView(AdFormat format, const std::string& unit);

    Settings mSettings;
    Clock mClock;
    PumpQueue mQueue;
    bool mInitialized = false;
    std::vector<std::weak_ptr<std::function<void()>>> mInitializedHandlers;
    std::map<AdFormat, std::vector<std::weak_ptr<Listener>>> mListeners;
    std::set<Key> mReady;
    std::set<Key> mViewsLoaded;
    std::set<Key> mViewsVisible;
    std::set<Key> mViewsPaid;
    std::map<Key, int> mLoads;
    std::map<std::string, Color> mBackgrounds;
    std::optional<bool> mFill;
    std::optional<Outcome> mNextOutcome;
    std::optional<Showing> mShowing;
    bool mInteractive = false;
};

} // namespace sdk
