/*
 * Simulates an ad SDK with a queue of timed notifications that Pump runs against the clock. A
 * full-screen ad goes from Load to the ready set, is taken out by Show, occupies mShowing and
 * leaves it in EndShow. Banner views are tracked in separate loaded, visible and paid sets, and
 * PayView reports revenue when these agree. Listeners are held weakly and reached through Notify.
 */
#include "sdk/LocalAdsSdk.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "sdk/MaskedKey.h"

#include <utility>

namespace sdk {

namespace {

bool IsRewardedFormat(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

// A draw that is certain at 0 and 1, so settings of 0 and 1 never touch the
// random source.
bool Draw(double probability) {
    if (probability <= 0.0) {
        return false;
    }
    return probability >= 1.0 || rr::Random::Value() < probability;
}

// The list holds only a weak reference and the caller gets the owning one, so dropping the
// subscription is enough to silence the handler.
template <class Handler>
std::shared_ptr<Handler> Keep(std::vector<std::weak_ptr<Handler>>& list, Handler handler) {
    auto owned = std::make_shared<Handler>(std::move(handler));
    list.push_back(owned);
    return owned;
}

} // namespace

LocalAdsSdk::LocalAdsSdk(Settings settings, Clock clock)
    : mSettings(std::move(settings)), mClock(std::move(clock)) {}

void LocalAdsSdk::Pump() {
    mQueue.Run(mClock());
}

// Even a zero delay goes through the queue, so the notification comes from Pump and not inside the
// call that caused it.
void LocalAdsSdk::Later(double delay, std::function<void()> notify) {
    mQueue.Schedule(mClock() + delay, std::move(notify));
}

AdsSdk::Subscription LocalAdsSdk::SubscribeInitialized(std::function<void()> handler) {
    return Keep(mInitializedHandlers, std::move(handler));
}

void LocalAdsSdk::Initialize(const std::string& sdkKey) {
    rr::Log::Info("Ads: initialising with key " + MaskedKey(sdkKey));
    Later(0.0, [this] {
        mInitialized = true;
        // A copy: a handler may subscribe another.
        const auto handlers = mInitializedHandlers;
        for (const auto& weak : handlers) {
            if (const auto handler = weak.lock()) {
                (*handler)();
            }
        }
    });
}

AdsSdk::Subscription LocalAdsSdk::Subscribe(AdFormat format, Listener listener) {
    return Keep(mListeners[format], std::move(listener));
}

AdInfo LocalAdsSdk::Info(AdFormat format, const std::string& unit, double revenue) const {
    return {unit, std::string(AdFormatName(format)), mSettings.networkName, revenue};
}

bool LocalAdsSdk::DrawFill() {
    // value_or evaluates its argument first, so a fractional fill rate uses up a random number
    // even when mFill decides.
    return mFill.value_or(Draw(mSettings.fillRate));
}

LocalAdsSdk::Outcome LocalAdsSdk::DrawOutcome() {
    // The exchange clears the override as it is read, so it decides one show and later ones return
    // to the settings.
    if (const std::optional<Outcome> next = std::exchange(mNextOutcome, std::nullopt)) {
        return *next;
    }
    if (Draw(mSettings.displayFailureRate)) {
        return Outcome::Failed;
    }
    return mSettings.watchToReward ? Outcome::Finished : Outcome::Skipped;
}

void LocalAdsSdk::Load(AdFormat format, const std::string& unit) {
    ++mLoads[{format, unit}];
    // Drawn at the call and not at completion, so a SetFill made while the load is pending does
    // not change its result.
    const bool fill = DrawFill();
    Later(mSettings.loadLatencySeconds, [this, format, unit, fill] {
        const AdInfo info = Info(format, unit);
        if (!fill) {
            Notify(format, &Listener::loadFailed, unit, mSettings.loadFailureCode);
            return;
        }
        if (format == AdFormat::Banner || format == AdFormat::MRec) {
            mViewsLoaded.insert({format, unit});
            // A fresh load makes the view payable again.
            mViewsPaid.erase({format, unit});
        } else {
            mReady.insert({format, unit});
        }
        Notify(format, &Listener::loaded, unit, info);
        // Pays at once for a view that was already visible when its load finished. Full-screen
        // formats never enter mViewsLoaded, so for them this does nothing.
        PayView(format, unit);
    });
}

bool LocalAdsSdk::IsReady(AdFormat format, const std::string& unit) const {
    return mReady.contains({format, unit});
}

void LocalAdsSdk::Show(AdFormat format, const std::string& unit) {
    const auto fail = [this, format, unit](AdErrorCode code) {
        Later(0.0, [this, format, unit, code] { Notify(format, &Listener::displayFailed, unit, code); });
    };
    // Checked before the ready set is touched, so a show refused because another ad is up does not
    // use up the loaded ad.
    if (mShowing) {
        fail(AdErrorCode::FullscreenAdAlreadyShowing);
        return;
    }
    // Erasing both tests and consumes the ad. From here it is spent, even if the outcome is
    // Failed, and the unit needs another Load.
    if (mReady.erase({format, unit}) == 0) {
        fail(AdErrorCode::FullscreenAdNotReady);
        return;
    }
    const Outcome outcome = DrawOutcome();
    if (outcome == Outcome::Failed) {
        fail(AdErrorCode::AdDisplayFailed);
        return;
    }
    // Set before the displayed notification is delivered, so a second Show ahead of the next pump
    // is already refused.
    mShowing = Showing{format, unit, mClock()};
    Later(0.0, [this, format, unit] {
        const AdInfo info = Info(format, unit);
        const AdInfo paid = Info(format, unit, mSettings.revenue);
        Notify(format, &Listener::displayed, unit, info);
        Notify(format, &Listener::revenuePaid, unit, paid);
    });
    // The viewer flag is read at this moment; with a viewer set, no timed close is queued and the
    // ad waits for Close.
    if (!mInteractive) {
        Later(mSettings.showSeconds, [this, outcome] { EndShow(outcome == Outcome::Finished); });
    }
}

void LocalAdsSdk::Close(bool watched) {
    Later(0.0, [this, watched] { EndShow(watched); });
}

void LocalAdsSdk::EndShow(bool rewarded) {
    // A close that finds no ad on screen is ignored.
    if (!mShowing) {
        return;
    }
    // mShowing is emptied before any listener runs, so a hidden handler can show the next ad
    // straight away.
    const Showing shown = *std::exchange(mShowing, std::nullopt);
    const AdInfo info = Info(shown.format, shown.unit);
    // An interstitial gets only hidden, even when watched to the end. A watched rewarded ad gets
    // rewardReceived then hidden, or the reverse with rewardAfterClose.
    if (!rewarded || !IsRewardedFormat(shown.format)) {
        Notify(shown.format, &Listener::hidden, shown.unit, info);
    } else if (mSettings.rewardAfterClose) {
        Notify(shown.format, &Listener::hidden, shown.unit, info);
        Later(0.0,
              [this, shown, info] { Notify(shown.format, &Listener::rewardReceived, shown.unit, info); });
    } else {
        Notify(shown.format, &Listener::rewardReceived, shown.unit, info);
        Notify(shown.format, &Listener::hidden, shown.unit, info);
    }
}

void LocalAdsSdk::CreateView(AdFormat format, const std::string& unit, Position /*position*/) {
    // Creating a view again hides it until SetViewVisible is called.
    mViewsVisible.erase({format, unit});
    Load(format, unit);
}

void LocalAdsSdk::SetViewVisible(AdFormat format, const std::string& unit, bool visible) {
    if (visible) {
        mViewsVisible.insert({format, unit});
        // The conditions are tested when the queue runs, so a view shown and hidden again before
        // that pump is not paid for.
        Later(0.0, [this, format, unit] { PayView(format, unit); });
    } else {
        mViewsVisible.erase({format, unit});
    }
}

// A view is paid for once per load, when it is first seen.
void LocalAdsSdk::PayView(AdFormat format, const std::string& unit) {
    // With the default revenue, load and show pays 0.002; hiding and showing again pays nothing,
    // and after another load it pays 0.002 once more.
    const Key key{format, unit};
    if (!mViewsLoaded.contains(key) || !mViewsVisible.contains(key) || mViewsPaid.contains(key)) {
        return;
    }
    // Marked before the listeners run, so a handler that leads back here cannot cause a second
    // payment.
    mViewsPaid.insert(key);
    Notify(format, &Listener::revenuePaid, unit, Info(format, unit, mSettings.revenue));
}

void LocalAdsSdk::SetBannerBackgroundColor(const std::string& unit, Color color) {
    mBackgrounds[unit] = color;
}

bool LocalAdsSdk::IsViewVisible(AdFormat format, const std::string& unit) const {
    return mViewsVisible.contains({format, unit});
}

bool LocalAdsSdk::IsViewLoaded(AdFormat format, const std::string& unit) const {
    return mViewsLoaded.contains({format, unit});
}

int LocalAdsSdk::LoadCount(AdFormat format, const std::string& unit) const {
    const auto found = mLoads.find({format, unit});
    // A unit never loaded counts as 0, and the lookup adds no entry for it.
    return found == mLoads.end() ? 0 : found->second;
}

} // namespace sdk
