#pragma once

#include <string>
#include <string_view>

// The game's analytics vocabulary: every event, parameter and user property
// the game reports is named here and nowhere else. Each operation builds its
// parameters, reads UserLogServer::LogServer() afresh and makes one call on
// it; the sink holds events until the analytics service is ready.
// LogMonetize also sends an in-app event to the attribution SDK, at once.
// Main thread only.
class Analytics {
public:
    // Event names of the ad formats, passed to LogMonetize.
    static constexpr std::string_view log_show_video_reward = "monetize_show_video_reward";
    static constexpr std::string_view log_show_interstitial_reward = "monetize_show_interstitial_reward";
    static constexpr std::string_view log_show_interstitial_normal = "monetize_show_interstitial_normal";

    // "level_start": level (Long).
    static void LogLevelStart(int level);
    // "level_win" / "level_lose": level (Long), then time (Double), the whole
    // seconds the level timer counted.
    static void LogLevelWin(int level, float timeToPlayLevel);
    static void LogLevelLose(int level, float timeToPlayLevel);
    // User properties "total_earn", "total_spent", "days_playing": the latest
    // running total, in decimal.
    static void LogTotalEarned(const std::string& totalTokenEarned);
    static void LogTotalSpent(const std::string& totalTokenSpent);
    static void LogDaysPlaying(const std::string& totalDaysPlaying);
    // An ad was told to show: logEvent with location (String); for the
    // interstitial and the rewarded video also the follow-up event
    // ("interstitial_show" / "rewarded_video_show") with level (the saved
    // level, String) and placement (String), and the same follow-up as an
    // attribution in-app event.
    static void LogMonetize(std::string_view logEvent, const std::string& location);
    // "ad_impression_pindle": ad_platform, ad_source, ad_format, currency
    // (String), then the SDK's value parameter (Double).
    static void LogAdRevenue(const std::string& ad_platform, const std::string& ad_source,
                             const std::string& ad_format, const std::string& currency, double value);

private:
    static void LogLevelResult(const std::string& event, int level, float timeToPlayLevel);
};
