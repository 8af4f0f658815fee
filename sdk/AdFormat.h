#pragma once

#include <string_view>

namespace sdk {

// The mediation SDK's ad formats.
enum class AdFormat { Interstitial, Rewarded, RewardedInterstitial, Banner, MRec };

// The format's name as the SDK reports it in an ad's information ("INTER").
constexpr std::string_view AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial:
        return "INTER";
    case AdFormat::Rewarded:
        return "REWARDED";
    case AdFormat::RewardedInterstitial:
        return "REWARDED_INTER";
    case AdFormat::Banner:
        return "BANNER";
    case AdFormat::MRec:
        return "MREC";
    }
    return "";
}

} // namespace sdk
