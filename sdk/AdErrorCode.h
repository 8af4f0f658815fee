#pragma once

#include <optional>
#include <string_view>

namespace sdk {

// The mediation SDK's error codes, with the numbers it reports them by.
enum class AdErrorCode {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
    AdDisplayFailed = -4205,
};

// "NoFill": the name the game writes to the log and the settings use.
std::string_view AdErrorCodeName(AdErrorCode code);
std::optional<AdErrorCode> AdErrorCodeFromName(std::string_view name);

} // namespace sdk
