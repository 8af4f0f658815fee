#pragma once

#include "sdk/AnalyticsSdk.h"
#include "sdk/JsonLinesFile.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

// The analytics and messaging SDK of this build: it keeps what the game
// reports as JSON lines in a file under the data directory, where a developer
// reads it (docs/SERVICES.md gives the format):
//   {"time":…,"kind":"event","name":"level_win","parameters":[{"name":"level","long":3},{"name":"time","double":41.0}]}
//   {"time":…,"kind":"user_property","name":"total_earn","value":"130"}
//
// Design note. As a real SDK, it answers nothing inside the caller's call:
// the dependency check completes, and the push token is handed over, from
// Pump, which its owner calls once per frame. The check completes at the
// first pump at least checkDelaySeconds after it started, with the outcome of
// the settings. Until a check has passed, events and properties are refused
// (one warning), as an SDK that is not set up would: the game's sink holds
// them until then, so a refusal here means the sink let one through early.
class LocalAnalyticsSdk : public AnalyticsSdk {
public:
    enum class CheckOutcome { Available, Unavailable, Fault };
    struct Settings {
        double checkDelaySeconds = 0.5;
        CheckOutcome checkOutcome = CheckOutcome::Available;
    };
    // Monotonic seconds (the game passes its unscaled frame clock).
    using Clock = std::function<double()>;

    LocalAnalyticsSdk(std::filesystem::path file, Settings settings, Clock clock);

    // Once per frame, main thread.
    void Pump();

    std::shared_ptr<const DependencyCheck> CheckAndFixDependenciesAsync() override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SubscribeTokenReceived(TokenHandler handler) override;

    // Events and properties refused before a passed check.
    std::size_t RefusedCount() const { return mRefused; }
    const std::filesystem::path& Path() const { return mFile.Path(); }

private:
    bool Accepts(const std::string& name);
    void CompleteCheck();

    JsonLinesFile mFile;
    Settings mSettings;
    Clock mClock;
    std::shared_ptr<DependencyCheck> mCheck;
    double mCheckDue = 0.0;
    bool mAvailable = false;
    bool mTokenPending = false;
    std::string mToken;
    std::vector<TokenHandler> mTokenHandlers;
    std::size_t mRefused = 0;
};

} // namespace sdk
