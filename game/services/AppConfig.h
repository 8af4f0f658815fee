#pragma once

#include "game/services/AdsSettings.h"

// The build's advertising settings as the run read them; the start-up hook
// sets them before any service wakes. Main thread only.
class AppConfig {
public:
    static const AdsSettings& Ads() { return sAds; }
    static void SetAds(AdsSettings ads) { sAds = std::move(ads); }

private:
    inline static AdsSettings sAds;
};
