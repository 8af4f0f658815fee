#pragma once

#include <string_view>

// The event and parameter names the analytics SDK predefines; the common
// public names of mobile analytics, so reports group them with other apps'.
namespace sdk::AnalyticsNames {

inline constexpr std::string_view kEventLevelUp = "level_up";
inline constexpr std::string_view kEventSpendVirtualCurrency = "spend_virtual_currency";
inline constexpr std::string_view kEventEarnVirtualCurrency = "earn_virtual_currency";
inline constexpr std::string_view kEventTutorialBegin = "tutorial_begin";
inline constexpr std::string_view kEventTutorialComplete = "tutorial_complete";

inline constexpr std::string_view kParameterVirtualCurrencyName = "virtual_currency_name";
inline constexpr std::string_view kParameterItemName = "item_name";
inline constexpr std::string_view kParameterValue = "value";
inline constexpr std::string_view kParameterCharacter = "character";
inline constexpr std::string_view kParameterLevel = "level";

} // namespace sdk::AnalyticsNames
