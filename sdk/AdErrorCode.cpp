/*
 * Translates between ad error codes and their names through one table searched from the top in
 * both directions, so a row added there serves both functions. An unlisted code reads as
 * "Unspecified", while an unlisted name gives nullopt, which keeps it distinct from the real
 * Unspecified code.
 */
#include "sdk/AdErrorCode.h"

#include <array>
#include <utility>

namespace sdk {

namespace {

constexpr std::array<std::pair<AdErrorCode, std::string_view>, 9> kNames{{
    {AdErrorCode::Unspecified, "Unspecified"},
    {AdErrorCode::NoFill, "NoFill"},
    {AdErrorCode::AdLoadFailed, "AdLoadFailed"},
    {AdErrorCode::NetworkError, "NetworkError"},
    {AdErrorCode::NetworkTimeout, "NetworkTimeout"},
    {AdErrorCode::NoNetwork, "NoNetwork"},
    {AdErrorCode::FullscreenAdAlreadyShowing, "FullscreenAdAlreadyShowing"},
    {AdErrorCode::FullscreenAdNotReady, "FullscreenAdNotReady"},
    {AdErrorCode::AdDisplayFailed, "AdDisplayFailed"},
}};

} // namespace

std::string_view AdErrorCodeName(AdErrorCode code) {
    for (const auto& [value, name] : kNames) {
        if (value == code) {
            return name;
        }
    }
    return "Unspecified";
}

// The match is exact and case-sensitive: "NoFill" gives NoFill, "nofill" gives nullopt.
std::optional<AdErrorCode> AdErrorCodeFromName(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace sdk
