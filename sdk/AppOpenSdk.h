#pragma once

#include "sdk/AppOpenAd.h"

#include <functional>
#include <memory>
#include <string>

namespace sdk {

// The app-open ad SDK, shaped as the game calls it: load an ad for one unit
// (the completion callback comes from a later pump), show a loaded ad, and
// hear the application going to the background and coming back. Process-wide
// like the other SDKs: installed by its owner, reached through Current().
class AppOpenSdk {
public:
    enum class AppState { Background = 0, Foreground = 1 };
    enum class Orientation { Portrait, Landscape };
    // Either an ad, or the error's message.
    struct LoadResult {
        std::shared_ptr<AppOpenAd> ad;
        std::string error;
    };
    using LoadCallback = std::function<void(const LoadResult& result)>;
    // A listener hears the SDK while its subscription lives.
    using Subscription = std::shared_ptr<void>;

    virtual ~AppOpenSdk() = default;

    virtual void Load(const std::string& unit, Orientation orientation, LoadCallback callback) = 0;
    virtual void Show(const std::shared_ptr<AppOpenAd>& ad) = 0;
    virtual Subscription SubscribeAppStateChanged(std::function<void(AppState state)> handler) = 0;

    static AppOpenSdk* Current() { return sCurrent; }
    static void Install(AppOpenSdk* sdk) { sCurrent = sdk; }

private:
    inline static AppOpenSdk* sCurrent = nullptr;
};

} // namespace sdk
