#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace sdk {

// One loaded app-open ad: the game sets the handlers of its notifications
// before asking the SDK to show it.
class AppOpenAd {
public:
    explicit AppOpenAd(std::string unit) : mUnit(std::move(unit)) {}

    const std::string& Unit() const { return mUnit; }

    std::function<void()> onAdDidDismissFullScreenContent;
    std::function<void(const std::string& message)> onAdFailedToPresentFullScreenContent;
    std::function<void()> onAdDidPresentFullScreenContent;
    std::function<void()> onAdDidRecordImpression;
    // The value in millionths of the currency unit, as the SDK reports it.
    std::function<void(const std::string& currency, std::int64_t value)> onPaidEvent;

private:
    std::string mUnit;
};

} // namespace sdk
