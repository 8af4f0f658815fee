#pragma once

#include "sdk/AnalyticsParameter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

// One named parameter of an analytics event, whatever sink renders it: a
// 64-bit integer, a string or a double. Immutable once built; a 32-bit int
// is widened with its sign, a float to double.
class LogParameter {
public:
    enum class LogType : std::int32_t { Long = 0, String = 1, Double = 2 };

    LogParameter(std::string parameterName, std::string parameterValue);
    LogParameter(std::string parameterName, const char* parameterValue)
        : LogParameter(std::move(parameterName), std::string(parameterValue)) {}
    LogParameter(std::string parameterName, std::int64_t parameterValue);
    LogParameter(std::string parameterName, int parameterValue)
        : LogParameter(std::move(parameterName), static_cast<std::int64_t>(parameterValue)) {}
    LogParameter(std::string parameterName, double parameterValue);

    const std::string& ParameterName() const { return mName; }
    // Empty unless Type() is String.
    const std::string& StringValue() const { return mString; }
    // 0 unless Type() is Long.
    std::int64_t LongValue() const { return mLong; }
    // 0 unless Type() is Double.
    double DoubleValue() const { return mDouble; }
    LogType Type() const { return mType; }

    // The debug text: "level Long 12", "placement String Gameplay", "time Double 41".
    std::string ToString() const;
    // The analytics SDK's parameter of the same name and typed value; none for
    // a type outside the three.
    std::optional<sdk::AnalyticsParameter> GetFirebaseParameter() const;

private:
    std::string mName;
    std::string mString;
    std::int64_t mLong = 0;
    double mDouble = 0.0;
    LogType mType;
};
