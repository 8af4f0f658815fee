/*
 * Plays out ad loads, showings and application state changes as delayed callbacks. Load, Show and
 * SetApplicationPaused only put work on mQueue through Later, and Pump runs what has come due, so
 * no callback runs inside the call that caused it. mShown remembers the ads already used, and
 * mShowing holds the current one until its dismissal runs.
 */
#include "sdk/LocalAppOpenSdk.h"

#include <algorithm>
#include <utility>

namespace sdk {

namespace {

void Call(const std::function<void()>& handler) {
    if (handler) {
        handler();
    }
}

} // namespace

LocalAppOpenSdk::LocalAppOpenSdk(Settings settings, Clock clock)
    : mSettings(std::move(settings)), mClock(std::move(clock)) {}

void LocalAppOpenSdk::Pump() {
    mQueue.Run(mClock());
}

void LocalAppOpenSdk::Later(double delay, std::function<void()> notify) {
    mQueue.Schedule(mClock() + delay, std::move(notify));
}

void LocalAppOpenSdk::SetApplicationPaused(bool paused) {
    const AppState state = paused ? AppState::Background : AppState::Foreground;
    Later(0.0, [this, state] {
        // The copy lets a handler subscribe another during the walk. A subscriber that has let go
        // of its Subscription no longer locks and is skipped.
        const auto handlers = mStateHandlers;
        for (const auto& weak : handlers) {
            if (const auto handler = weak.lock()) {
                (*handler)(state);
            }
        }
    });
}

void LocalAppOpenSdk::Load(const std::string& unit, Orientation /*orientation*/, LoadCallback callback) {
    mLoadRequests.push_back(unit);
    const bool fails = std::find(mSettings.failingUnits.begin(), mSettings.failingUnits.end(), unit) !=
                       mSettings.failingUnits.end();
    Later(mSettings.loadLatencySeconds, [unit, fails, callback = std::move(callback)] {
        callback(fails ? LoadResult{nullptr, "No fill."} : LoadResult{std::make_shared<AppOpenAd>(unit), ""});
    });
}

void LocalAppOpenSdk::Show(const std::shared_ptr<AppOpenAd>& ad) {
    // Ads are compared by identity, not by unit, so two ads loaded for one unit can each be shown
    // once.
    const bool shownBefore =
        std::any_of(mShown.begin(), mShown.end(),
                    [&ad](const std::weak_ptr<AppOpenAd>& weak) { return weak.lock() == ad; });
    if (shownBefore || mShowing) {
        Later(0.0, [ad] {
            if (ad->onAdFailedToPresentFullScreenContent) {
                ad->onAdFailedToPresentFullScreenContent("The ad has already been shown.");
            }
        });
        return;
    }
    // Recorded before anything is presented, so a second Show ahead of the next Pump is already
    // refused.
    mShown.push_back(ad);
    mShowing = ad;
    ++mShows;
    Later(0.0, [this, ad] {
        Call(ad->onAdDidPresentFullScreenContent);
        Call(ad->onAdDidRecordImpression);
        if (ad->onPaidEvent) {
            ad->onPaidEvent("USD", mSettings.paidMicros);
        }
    });
    Later(mSettings.showSeconds, [this, ad] {
        // Cleared before the dismissal callback, so that callback can show another ad straight
        // away.
        mShowing = nullptr;
        Call(ad->onAdDidDismissFullScreenContent);
    });
}

AppOpenSdk::Subscription
LocalAppOpenSdk::SubscribeAppStateChanged(std::function<void(AppState state)> handler) {
    auto owned = std::make_shared<std::function<void(AppState)>>(std::move(handler));
    mStateHandlers.push_back(owned);
    return owned;
}

} // namespace sdk
