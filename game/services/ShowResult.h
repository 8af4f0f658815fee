#pragma once

#include <cstdint>

// The outcome of a rewarded ad: Finished when the reward came before the
// close, Skipped when the ad was closed without it, Failed when none could
// be shown.
enum class ShowResult : std::int32_t { Failed = 0, Skipped = 1, Finished = 2 };

constexpr const char* ShowResultName(ShowResult result) {
    switch (result) {
    case ShowResult::Failed:
        return "Failed";
    case ShowResult::Skipped:
        return "Skipped";
    case ShowResult::Finished:
        return "Finished";
    }
    return "";
}
