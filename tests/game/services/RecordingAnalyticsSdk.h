/*
 * Formats each logging call to either SDK as text and appends it to one shared vector, so events,
 * properties and attribution calls keep their relative order. The object registers itself on
 * construction and clears both registrations on destruction, so it has to outlive the code that
 * logs through it. A test acts, then drains the vector with Take before its next step.
 */
#pragma once

// What reached the analytics and attribution SDKs, one line per call in the
// order made, so a test compares a whole timeline:
//   "level_start level=3", "level_win level=3 time=41.000000",
//   "property total_earn=130", "attribution interstitial_show {=}".
// Installs itself as the current SDKs while it lives.

#include "sdk/AnalyticsSdk.h"
#include "sdk/AttributionSdk.h"

#include <string>
#include <vector>

class RecordingAnalyticsSdk : public sdk::AnalyticsSdk, public sdk::AttributionSdk {
public:
    RecordingAnalyticsSdk() {
        sdk::AnalyticsSdk::Install(this);
        sdk::AttributionSdk::Install(this);
    }
    // Installs null, not whatever was current before, so two recorders must not overlap in
    // lifetime.
    ~RecordingAnalyticsSdk() override {
        sdk::AnalyticsSdk::Install(nullptr);
        sdk::AttributionSdk::Install(nullptr);
    }

    std::shared_ptr<const sdk::DependencyCheck> CheckAndFixDependenciesAsync() override { return check; }
    void LogEvent(const std::string& name, const std::vector<sdk::AnalyticsParameter>& parameters) override {
        std::string line = name;
        for (const sdk::AnalyticsParameter& parameter : parameters) {
            line += " " + parameter.name + "=" + Text(parameter.value);
        }
        calls.push_back(line);
    }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        calls.push_back("property " + name + "=" + value);
    }
    // The handler is dropped: the subscription is recorded, but no token arrives through this
    // object.
    void SubscribeTokenReceived(TokenHandler) override { calls.push_back("subscribe token"); }

    void Start(const Configuration&) override {}
    bool IsStarted() const override { return true; }
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override {
        std::string line = "attribution " + name + " {";
        // The map iterates in key order and entries are joined without a separator, so a=1 and b=2
        // give "{a=1b=2}".
        for (const auto& [key, value] : values) {
            line += key + "=" + value;
        }
        calls.push_back(line + "}");
    }
    void UpdateServerUninstallToken(const std::string& token) override { calls.push_back("token " + token); }

    // Takes the calls so far.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    std::shared_ptr<sdk::DependencyCheck> check = std::make_shared<sdk::DependencyCheck>();
    std::vector<std::string> calls;

private:
    // Keeps the kinds apart in the text: whole 3 prints as 3, double 3 as 3.000000 and text 3 in
    // single quotes.
    static std::string Text(const sdk::AnalyticsParameter::Value& value) {
        if (const auto* whole = std::get_if<std::int64_t>(&value)) {
            return std::to_string(*whole);
        }
        if (const auto* number = std::get_if<double>(&value)) {
            return std::to_string(*number);
        }
        return "'" + std::get<std::string>(value) + "'";
    }
};
