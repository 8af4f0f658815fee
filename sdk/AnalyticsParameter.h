#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace sdk {

// One named parameter of an analytics event, as the analytics SDK takes it:
// a 64-bit integer, a floating-point number or a string.
struct AnalyticsParameter {
    using Value = std::variant<std::int64_t, double, std::string>;

    std::string name;
    Value value;

    bool operator==(const AnalyticsParameter&) const = default;
};

} // namespace sdk
