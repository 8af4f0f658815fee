/*
 * Starts the app-open ad loader and asks it to show an ad when the application returns to the
 * foreground.
 */
#include "game/services/AdmobAppOpenService.h"

#include "engine/base/Log.h"
#include "engine/scene/Screen.h"
#include "game/services/AppConfig.h"

// A square screen counts as portrait. The loader is created before the subscription because
// OnAppStateChanged uses it unchecked. Without an SDK there is no subscription, and returns to the
// game go unnoticed.
void AdmobAppOpenService::Start() {
    const auto orientation = rr::Screen::Height() >= rr::Screen::Width()
                                 ? sdk::AppOpenSdk::Orientation::Portrait
                                 : sdk::AppOpenSdk::Orientation::Landscape;
    _admobOpenApp = std::make_shared<AdmobOpenApp>(AppConfig::Ads().appOpenUnitIds, orientation, *this);
    _admobOpenApp->LoadAd();
    if (sdk::AppOpenSdk* appOpen = sdk::AppOpenSdk::Current()) {
        mAppState = appOpen->SubscribeAppStateChanged(
            [this](sdk::AppOpenSdk::AppState state) { OnAppStateChanged(state); });
    }
}

void AdmobAppOpenService::OnAppStateChanged(sdk::AppOpenSdk::AppState state) {
    const bool foreground = state == sdk::AppOpenSdk::AppState::Foreground;
    rr::Log::Info(std::string("App State is ") + (foreground ? "Foreground" : "Background"));
    if (!foreground) {
        return;
    }
    if (CanShow) {
        _admobOpenApp->ShowAdIfAvailable();
    }
    // Set again after the check, so a cleared flag costs one return: that one shows nothing, the
    // next may show an ad.
    CanShow = true;
}
