/*
 * Turns reported events and user properties into JSON records appended through mFile, and runs the
 * dependency check and the token hand-over from Pump. A check that completes as Available opens
 * the gate in Accepts and raises mTokenPending; the same Pump then delivers the token if a handler
 * is subscribed. Both reporting methods pass that gate before they build a record, so a refused
 * report leaves only a count and, the first time, a warning.
 */
#include "sdk/LocalAnalyticsSdk.h"

#include "engine/base/Log.h"

#include <random>
#include <utility>

namespace sdk {

namespace {

// A fresh token per run, in the shape of a messaging registration token.
std::string MakeToken() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device source;
    std::string token;
    for (int i = 0; i < 32; ++i) {
        token += kDigits[source() % 16];
    }
    return "local:" + token;
}

// The key names the type held, so a reader of the file can tell a whole 3 from a floating 3.0.
JsonLinesFile::Fields ToJson(const AnalyticsParameter& parameter) {
    JsonLinesFile::Fields entry = JsonLinesFile::Fields::object();
    entry["name"] = parameter.name;
    if (const auto* whole = std::get_if<std::int64_t>(&parameter.value)) {
        entry["long"] = *whole;
    } else if (const auto* number = std::get_if<double>(&parameter.value)) {
        entry["double"] = *number;
    } else {
        entry["string"] = std::get<std::string>(parameter.value);
    }
    return entry;
}

} // namespace

LocalAnalyticsSdk::LocalAnalyticsSdk(std::filesystem::path file, Settings settings, Clock clock)
    : mFile(std::move(file)), mSettings(settings), mClock(std::move(clock)) {}

void LocalAnalyticsSdk::Pump() {
    // IsCompleted keeps later pumps from completing the same check again. A check started at 10.0
    // with the default delay of 0.5 completes at the first pump at 10.5 or later.
    if (mCheck && !mCheck->IsCompleted() && mClock() >= mCheckDue) {
        CompleteCheck();
    }
    // The token waits until someone subscribes, so a handler added after the check passed still
    // gets it at the next pump. A handler added once it has gone out is not called for it.
    if (mTokenPending && !mTokenHandlers.empty()) {
        mTokenPending = false;
        // A handler may subscribe another; walk a copy.
        const std::vector<TokenHandler> handlers = mTokenHandlers;
        for (const TokenHandler& handler : handlers) {
            handler(mToken);
        }
    }
}

void LocalAnalyticsSdk::CompleteCheck() {
    switch (mSettings.checkOutcome) {
    case CheckOutcome::Available:
        mCheck->Complete(DependencyStatus::Available);
        // A later check may pass as well; this keeps the first token and stops a second delivery.
        if (!mAvailable) {
            mAvailable = true;
            mToken = MakeToken();
            mTokenPending = true;
        }
        break;
    case CheckOutcome::Unavailable:
        mCheck->Complete(DependencyStatus::UnavailableMissing);
        break;
    case CheckOutcome::Fault:
        mCheck->Fault();
        break;
    }
}

std::shared_ptr<const DependencyCheck> LocalAnalyticsSdk::CheckAndFixDependenciesAsync() {
    mCheck = std::make_shared<DependencyCheck>();
    mCheckDue = mClock() + mSettings.checkDelaySeconds;
    return mCheck;
}

bool LocalAnalyticsSdk::Accepts(const std::string& name) {
    if (mAvailable) {
        return true;
    }
    // The post-increment lets only the first refusal, which sees 0, write the warning; later ones
    // just raise RefusedCount.
    if (mRefused++ == 0) {
        rr::Log::Warning("Analytics: '" + name + "' reported before the dependency check passed; refused");
    }
    return false;
}

void LocalAnalyticsSdk::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (!Accepts(name)) {
        return;
    }
    JsonLinesFile::Fields list = JsonLinesFile::Fields::array();
    for (const AnalyticsParameter& parameter : parameters) {
        list.push_back(ToJson(parameter));
    }
    JsonLinesFile::Fields fields = JsonLinesFile::Fields::object();
    fields["parameters"] = std::move(list);
    mFile.Append("event", name, fields);
}

void LocalAnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
    if (!Accepts(name)) {
        return;
    }
    JsonLinesFile::Fields fields = JsonLinesFile::Fields::object();
    fields["value"] = value;
    mFile.Append("user_property", name, fields);
}

void LocalAnalyticsSdk::SubscribeTokenReceived(TokenHandler handler) {
    mTokenHandlers.push_back(std::move(handler));
}

} // namespace sdk
