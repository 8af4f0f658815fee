#pragma once

#include "sdk/AppOpenSdk.h"
#include "sdk/PumpQueue.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

// The app-open ad SDK of this build. A load completes loadLatencySeconds
// later, with an ad unless the unit is one of failingUnits. A shown ad is
// presented (impression and paid event with it) at the next pump and closed
// showSeconds later; an ad shown a second time fails to present. The
// application's state comes from its owner (SetApplicationPaused, from the
// engine's pause notification) and reaches the subscribers at the next pump.
class LocalAppOpenSdk : public AppOpenSdk {
public:
    struct Settings {
        double loadLatencySeconds = 0.5;
        std::vector<std::string> failingUnits;
        double showSeconds = 3.0;
        std::int64_t paidMicros = 1500;
    };
    using Clock = std::function<double()>;

    LocalAppOpenSdk(Settings settings, Clock clock);

    void Pump();
    void SetApplicationPaused(bool paused);

    void Load(const std::string& unit, Orientation orientation, LoadCallback callback) override;
    void Show(const std::shared_ptr<AppOpenAd>& ad) override;
    Subscription SubscribeAppStateChanged(std::function<void(AppState state)> handler) override;

    // Every unit asked for, in order.
    const std::vector<std::string>& LoadRequests() const { return mLoadRequests; }
    int ShowCount() const { return mShows; }
    bool IsShowing() const { return mShowing != nullptr; }

private:
    void Later(double delay, std::function<void()> notify);

    Settings mSettings;
    Clock mClock;
    PumpQueue mQueue;
    std::vector<std::weak_ptr<std::function<void(AppState)>>> mStateHandlers;
    std::vector<std::string> mLoadRequests;
    std::vector<std::weak_ptr<AppOpenAd>> mShown;
    std::shared_ptr<AppOpenAd> mShowing;
    int mShows = 0;
};

} // namespace sdk
