#pragma once

#include "engine/base/DateTime.h"
#include "engine/timing/Routine.h"
#include "sdk/AppOpenAd.h"
#include "sdk/AppOpenSdk.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class AdmobAppOpenService;

// Loads one app-open ad at a time, trying the units in order, keeps it for
// less than 4 hours and shows it. Loads start only when the service wakes and
// after a shown ad closes or fails to present: an ad left unshown for 4 hours
// is never replaced.
class AdmobOpenApp {
public:
    static constexpr double kValidHours = 4.0;

    AdmobOpenApp(std::vector<std::string> adsUnitIds, sdk::AppOpenSdk::Orientation orientation,
                 AdmobAppOpenService& adsClient);
    AdmobOpenApp(const AdmobOpenApp&) = delete;
    AdmobOpenApp& operator=(const AdmobOpenApp&) = delete;

    bool IsAdAvailable() const;
    // Starts the load routine on the service unless there is nothing to load.
    void LoadAd();
    void ShowAdIfAvailable();
    // The units in order until one loads; ends after the last failure.
    rr::Routine LoadRoutine();

    bool IsShowingAd() const { return _isShowingAd; }
    const std::shared_ptr<sdk::AppOpenAd>& Ad() const { return _ad; }

private:
    // The outcome of one unit's load, filled in by the SDK's callback.
    struct LoadRecord {
        std::shared_ptr<sdk::AppOpenAd> ad;
        std::optional<bool> loaded;
    };

    // Asks the SDK for unit's ad; false when there is no SDK.
    bool RequestLoad(const std::string& unit);
    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const std::string& message);
    void HandleAdDidPresentFullScreenContent();

    std::vector<std::string> _adsUnitIds;
    sdk::AppOpenSdk::Orientation _orientation;
    AdmobAppOpenService* _adsClient;
    std::shared_ptr<sdk::AppOpenAd> _ad;
    bool _isShowingAd = false;
    rr::DateTime _loadTime;
    std::shared_ptr<LoadRecord> mPending;
};
