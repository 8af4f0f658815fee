#pragma once

#include "sdk/AdErrorCode.h"
#include "sdk/AdFormat.h"
#include "sdk/AdInfo.h"

#include <functional>
#include <memory>
#include <string>

namespace sdk {

// The ad-mediation SDK, shaped as the game calls it: initialised with its
// key, then per ad unit load / ready / show for the full-screen formats and
// create / show / hide for the banner views. Every notification comes later,
// from the SDK's own pump, never inside a call of the caller's. Process-wide
// like the analytics SDK: the owner installs it and callers reach it through
// Current() when they call (nullptr: no ads in this run). Main thread only.
class AdsSdk {
public:
    enum class Position { TopCenter, Centered, BottomCenter };
    struct Color {
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        float a = 0.0f;
    };
    using UnitHandler = std::function<void(const std::string& unit, const AdInfo& info)>;
    using ErrorHandler = std::function<void(const std::string& unit, AdErrorCode code)>;
    // The notifications of one format; an empty handler is not called.
    struct Listener {
        UnitHandler loaded;
        ErrorHandler loadFailed;
        ErrorHandler displayFailed;
        UnitHandler displayed;
        UnitHandler clicked;
        UnitHandler hidden;
        UnitHandler rewardReceived;
        UnitHandler revenuePaid;
    };
    // A listener hears the SDK while its subscription lives.
    using Subscription = std::shared_ptr<void>;

    virtual ~AdsSdk() = default;

    virtual Subscription SubscribeInitialized(std::function<void()> handler) = 0;
    virtual void Initialize(const std::string& sdkKey) = 0;
    virtual Subscription Subscribe(AdFormat format, Listener listener) = 0;

    virtual void Load(AdFormat format, const std::string& unit) = 0;
    virtual bool IsReady(AdFormat format, const std::string& unit) const = 0;
    virtual void Show(AdFormat format, const std::string& unit) = 0;

    // Banner and medium rectangle: created hidden, loading at once.
    virtual void CreateView(AdFormat format, const std::string& unit, Position position) = 0;
    virtual void SetViewVisible(AdFormat format, const std::string& unit, bool visible) = 0;
    virtual void SetBannerBackgroundColor(const std::string& unit, Color color) = 0;

    static AdsSdk* Current() { return sCurrent; }
    static void Install(AdsSdk* sdk) { sCurrent = sdk; }

private:
    inline static AdsSdk* sCurrent = nullptr;
};

} // namespace sdk
