/*
 * Turns game events into calls on the user log server: level results, monetization and ad revenue
 * as events with parameters, running totals as user properties. Most calls go straight through;
 * LogMonetize may add a second event, which also goes to the attribution SDK if there is one.
 */
#include "game/services/Analytics.h"

#include "engine/prefs/Preferences.h"
#include "game/common/SavedKeys.h"
#include "game/services/UserLogServer.h"
#include "sdk/AnalyticsNames.h"
#include "sdk/AttributionSdk.h"

#include <map>
#include <vector>

namespace {

// Asked for on each call; no reference to the server is kept here.
IUserLog& Server() {
    return UserLogServer::LogServer();
}

// The follow-up of a monetize event, or empty for one that has none.
std::string FollowUp(std::string_view logEvent) {
    if (logEvent == Analytics::log_show_interstitial_normal) {
        return "interstitial_show";
    }
    if (logEvent == Analytics::log_show_video_reward) {
        return "rewarded_video_show";
    }
    return {};
}

} // namespace

void Analytics::LogLevelStart(int level) {
    Server().LogEvent("level_start", {LogParameter("level", level)});
}

void Analytics::LogLevelWin(int level, float timeToPlayLevel) {
    LogLevelResult("level_win", level, timeToPlayLevel);
}

void Analytics::LogLevelLose(int level, float timeToPlayLevel) {
    LogLevelResult("level_lose", level, timeToPlayLevel);
}

// Wins and losses share this one shape and differ only in the event name. The time is widened to
// double for the parameter.
void Analytics::LogLevelResult(const std::string& event, int level, float timeToPlayLevel) {
    Server().LogEvent(
        event, {LogParameter("level", level), LogParameter("time", static_cast<double>(timeToPlayLevel))});
}

// A user property, not an event: it describes the player and is set to the latest total. The
// caller supplies the finished text.
void Analytics::LogTotalEarned(const std::string& totalTokenEarned) {
    Server().SetUserProperty("total_earn", totalTokenEarned);
}

void Analytics::LogTotalSpent(const std::string& totalTokenSpent) {
    Server().SetUserProperty("total_spent", totalTokenSpent);
}

void Analytics::LogDaysPlaying(const std::string& totalDaysPlaying) {
    Server().SetUserProperty("days_playing", totalDaysPlaying);
}

// The event itself is logged first, with its location. Only the interstitial and rewarded video
// events have a follow-up: log_show_video_reward, for example, is followed by
// "rewarded_video_show" with the level and the placement. Other events end after the first call.
void Analytics::LogMonetize(std::string_view logEvent, const std::string& location) {
    const std::map<std::string, std::string> values{{"", ""}};
    Server().LogEvent(std::string(logEvent), {LogParameter("location", location)});
    // The saved level reached, as the saved state keeps it.
    const int level = rr::Preferences::Shared().GetInt(SavedKeys::LEVEL);
    // The level goes out as text here, while the level events send it as a number.
    const std::vector<LogParameter> placement{LogParameter("level", std::to_string(level)),
                                              LogParameter("placement", location)};
    const std::string followUp = FollowUp(logEvent);
    if (followUp.empty()) {
        return;
    }
    Server().LogEvent(followUp, placement);
    // The attribution SDK is optional. It gets the follow-up's name but not the level or the
    // placement.
    if (sdk::AttributionSdk* attribution = sdk::AttributionSdk::Current()) {
        attribution->SendEvent(followUp, values);
    }
}

// The amount is sent as a number in the unit named by currency, with no conversion, so the two
// belong together.
void Analytics::LogAdRevenue(const std::string& ad_platform, const std::string& ad_source,
                             const std::string& ad_format, const std::string& currency, double value) {
    Server().LogEvent("ad_impression_pindle",
                      {LogParameter("ad_platform", ad_platform), LogParameter("ad_source", ad_source),
                       LogParameter("ad_format", ad_format), LogParameter("currency", currency),
                       LogParameter(std::string(sdk::AnalyticsNames::kParameterValue), value)});
}
