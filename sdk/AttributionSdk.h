#pragma once

#include <map>
#include <string>

namespace sdk {

// The attribution SDK, shaped as the game calls it: configured with the
// application id and the developer key, then started; in-app events carry a
// map of strings. Process-wide like the analytics SDK: the owner installs it
// and callers reach it through Current() when they call. Main thread only.
class AttributionSdk {
public:
    struct Configuration {
        std::string appId;
        std::string devKey;
        bool fetchConversionData = false;
    };

    virtual ~AttributionSdk() = default;

    // Checks the configuration and starts the SDK; events sent before a
    // successful start are dropped (logged once).
    virtual void Start(const Configuration& configuration) = 0;
    virtual bool IsStarted() const = 0;
    virtual void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) = 0;
    // The messaging push token, for uninstall measurement.
    virtual void UpdateServerUninstallToken(const std::string& token) = 0;

    static AttributionSdk* Current() { return sCurrent; }
    static void Install(AttributionSdk* sdk) { sCurrent = sdk; }

private:
    inline static AttributionSdk* sCurrent = nullptr;
};

} // namespace sdk
