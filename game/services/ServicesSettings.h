#pragma once

#include "game/services/AdsSettings.h"
#include "sdk/AttributionSdk.h"
#include "sdk/LocalAnalyticsSdk.h"

// The services of a run as assets/config/services.json and the environment
// set them (docs/SERVICES.md). A run whose settings could not be read keeps
// the defaults below: analytics, attribution and ads off.
struct ServicesSettings {
    bool enabled = false;
    // Sinks behind UserLogServer: the analytics service, the debug log, both
    // or neither.
    bool serviceSink = true;
    bool debugSink = false;
    sdk::LocalAnalyticsSdk::Settings analytics;
    sdk::AttributionSdk::Configuration attribution;
    AdsSettings ads;
};
