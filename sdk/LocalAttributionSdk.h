#pragma once

#include "sdk/AttributionSdk.h"
#include "sdk/JsonLinesFile.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace sdk {

// The attribution SDK of this build: in-app events and the uninstall token go
// as JSON lines to a file under the data directory (docs/SERVICES.md):
//   {"time":…,"kind":"in_app_event","name":"interstitial_show","values":{"":""}}
// The application id and developer key are checked at Start (a developer key
// is 22 letters and digits) and kept in memory only: never in the file, and
// in the log masked.
class LocalAttributionSdk : public AttributionSdk {
public:
    explicit LocalAttributionSdk(std::filesystem::path file);

    void Start(const Configuration& configuration) override;
    bool IsStarted() const override { return mStarted; }
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override;
    void UpdateServerUninstallToken(const std::string& token) override;

    // What Start finds wrong with a configuration; empty when it is usable.
    static std::string Problem(const Configuration& configuration);
    // 22 letters and digits.
    static bool IsDevKey(std::string_view key);

private:
    bool Accepts(const std::string& what);

    JsonLinesFile mFile;
    bool mStarted = false;
    bool mRefusalReported = false;
};

} // namespace sdk
