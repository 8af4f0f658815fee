/*
 * Checks a configuration at Start and, once one has been accepted, appends in-app events and
 * uninstall tokens to the file. Start relies on Problem, which uses IsDevKey; success sets
 * mStarted, which Accepts tests ahead of each record. Anything sent earlier is dropped, not held
 * for later.
 */
#include "sdk/LocalAttributionSdk.h"

#include "engine/base/Log.h"
#include "sdk/MaskedKey.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace sdk {

namespace {

constexpr std::size_t kDevKeyLength = 22;

// The cast is needed because std::isalnum is undefined for negative values other than EOF, and a
// plain char may be negative.
bool IsLetterOrDigit(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

} // namespace

LocalAttributionSdk::LocalAttributionSdk(std::filesystem::path file) : mFile(std::move(file)) {}

// Checks stop at the first problem, so an empty application id hides a bad key. The key is masked
// here because Start logs the returned text.
std::string LocalAttributionSdk::Problem(const Configuration& configuration) {
    if (configuration.appId.empty()) {
        return "the application id is empty";
    }
    if (!IsDevKey(configuration.devKey)) {
        return "the developer key " + MaskedKey(configuration.devKey) + " is not 22 letters and digits";
    }
    return {};
}

bool LocalAttributionSdk::IsDevKey(std::string_view key) {
    return key.size() == kDevKeyLength && std::all_of(key.begin(), key.end(), IsLetterOrDigit);
}

void LocalAttributionSdk::Start(const Configuration& configuration) {
    const std::string problem = Problem(configuration);
    // Returning here leaves mStarted as it was, so a bad configuration given after a good one does
    // not stop the SDK.
    if (!problem.empty()) {
        rr::Log::Error("Attribution not started: " + problem);
        return;
    }
    mStarted = true;
    rr::Log::Info("Attribution started: app " + MaskedKey(configuration.appId) + ", developer key " +
                  MaskedKey(configuration.devKey) +
                  (configuration.fetchConversionData ? ", conversion data on" : ", conversion data off"));
}

bool LocalAttributionSdk::Accepts(const std::string& what) {
    if (mStarted) {
        return true;
    }
    // Only the first dropped call is logged; later ones are dropped silently.
    if (!mRefusalReported) {
        mRefusalReported = true;
        rr::Log::Warning("Attribution: '" + what + "' before the SDK started; dropped");
    }
    return false;
}

void LocalAttributionSdk::SendEvent(const std::string& name,
                                    const std::map<std::string, std::string>& values) {
    if (!Accepts(name)) {
        return;
    }
    JsonLinesFile::Fields fields = JsonLinesFile::Fields::object();
    // Created up front so that an empty map still writes an empty object under "values".
    fields["values"] = JsonLinesFile::Fields::object();
    for (const auto& [key, value] : values) {
        fields["values"][key] = value;
    }
    mFile.Append("in_app_event", name, fields);
}

void LocalAttributionSdk::UpdateServerUninstallToken(const std::string& token) {
    if (!Accepts("uninstall token")) {
        return;
    }
    JsonLinesFile::Fields fields = JsonLinesFile::Fields::object();
    fields["token"] = token;
    mFile.Append("uninstall_token", "uninstall_token", fields);
}

} // namespace sdk
