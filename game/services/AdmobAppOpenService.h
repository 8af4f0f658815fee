#pragma once

#include "game/services/AdmobOpenApp.h"
#include "game/services/Singleton.h"
#include "sdk/AppOpenSdk.h"

#include <memory>

// Decides, each time the player comes back to the game, whether to show an
// app-open ad. The ad client clears CanShow just before its own full-screen
// ads, so the return from one of them shows none: clearing it suppresses
// exactly the next return to the foreground.
class AdmobAppOpenService : public Singleton<AdmobAppOpenService> {
public:
    // The object the start-up hook creates for the service.
    static constexpr const char* kObjectName = "AdsClient.Admob.AdmobAppOpenService";

    bool CanShow = true;

    // Creates the loader, starts the first load and listens to the SDK's
    // application state.
    void Start() override;
    void OnAppStateChanged(sdk::AppOpenSdk::AppState state);

    AdmobOpenApp* OpenApp() const { return _admobOpenApp.get(); }

private:
    // Shared only so the component stays copyable.
    std::shared_ptr<AdmobOpenApp> _admobOpenApp;
    sdk::AppOpenSdk::Subscription mAppState;
};
