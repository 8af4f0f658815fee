/*
 * Stores one typed value beside its name and renders it either as debug text or as an SDK
 * parameter. The constructor fixes the type tag, and both renderers switch on that tag to choose
 * the field to read.
 */
#include "game/services/LogParameter.h"

#include "engine/base/FloatChars.h"

#include <charconv>
#include <utility>

namespace {

// The shortest text that reads back as the same double: 41, 0.25, 1e+21.
std::string ShortestText(double value) {
    // A double needs at most 17 significant digits; -2.2250738585072014e-308, for example, takes
    // 24 characters.
    char text[32];
    const auto result = rr::FloatChars::Shortest(text, text + sizeof text, value);
    // The length comes from result.ptr, so the buffer needs no terminating zero.
    return std::string(text, result.ptr);
}

} // namespace

LogParameter::LogParameter(std::string parameterName, std::string parameterValue)
    : mName(std::move(parameterName)), mString(std::move(parameterValue)), mType(LogType::String) {}

LogParameter::LogParameter(std::string parameterName, std::int64_t parameterValue)
    : mName(std::move(parameterName)), mLong(parameterValue), mType(LogType::Long) {}

LogParameter::LogParameter(std::string parameterName, double parameterValue)
    : mName(std::move(parameterName)), mDouble(parameterValue), mType(LogType::Double) {}

std::string LogParameter::ToString() const {
    switch (mType) {
    case LogType::Long:
        return mName + " Long " + std::to_string(mLong);
    case LogType::String:
        return mName + " String " + mString;
    case LogType::Double:
        return mName + " Double " + ShortestText(mDouble);
    }
    // Reached only for a tag outside the three; its number is printed in place of a type name and
    // value.
    return mName + " " + std::to_string(static_cast<std::int32_t>(mType));
}

std::optional<sdk::AnalyticsParameter> LogParameter::GetFirebaseParameter() const {
    switch (mType) {
    case LogType::Long:
        return sdk::AnalyticsParameter{mName, mLong};
    case LogType::String:
        return sdk::AnalyticsParameter{mName, mString};
    case LogType::Double:
        return sdk::AnalyticsParameter{mName, mDouble};
    }
    return std::nullopt;
}
