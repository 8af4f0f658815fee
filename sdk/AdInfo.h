#pragma once

#include <string>

namespace sdk {

// What the mediation SDK tells about one ad with its notifications.
struct AdInfo {
    std::string adUnitIdentifier;
    // AdFormatName of the format ("INTER", "REWARDED", ...).
    std::string adFormat;
    std::string networkName;
    // In US dollars, for a revenue notification; 0 otherwise.
    double revenue = 0.0;
};

} // namespace sdk
