#pragma once

#include "sdk/AnalyticsParameter.h"
#include "sdk/DependencyCheck.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

// The analytics SDK with its messaging companion, shaped as the game calls
// it. The SDK is process-wide, as the real ones are: whoever owns the
// implementation installs it, and callers reach it through Current() at the
// moment they call (nullptr: no analytics in this run). Main thread only.
class AnalyticsSdk {
public:
    using TokenHandler = std::function<void(const std::string& token)>;

    virtual ~AnalyticsSdk() = default;

    // Starts the check; the returned task completes at a later pump.
    virtual std::shared_ptr<const DependencyCheck> CheckAndFixDependenciesAsync() = 0;
    // An event with its typed parameters, in order.
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    // Messaging: handler hears the push token from a later pump, once the
    // dependency check has passed.
    virtual void SubscribeTokenReceived(TokenHandler handler) = 0;

    static AnalyticsSdk* Current() { return sCurrent; }
    // The owner installs its SDK and removes it (nullptr) before it dies.
    static void Install(AnalyticsSdk* sdk) { sCurrent = sdk; }

private:
    inline static AnalyticsSdk* sCurrent = nullptr;
};

} // namespace sdk
