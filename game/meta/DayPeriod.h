#pragma once

// A count-down that runs to the first local midnight after it was started,
// kept in three saved values: the stamp of the local midnight that began it
// (a date stamp, as text), its length in seconds and the seconds left, as
// last computed. Starting it from midnight instead of the moment of the
// start is what makes it end at midnight however late in the day it began.
// The login calendar and the daily tasks each run one.

#include "engine/base/DateTime.h"

#include <string>
#include <string_view>

struct DayPeriod {
    // The longest period: one day, and the hour a change of daylight saving
    // time may add to it.
    static constexpr float kMaxLength = 86400.0f + 3600.0f;

    std::string_view timeKey;
    std::string_view lengthKey;
    std::string_view leftKey;

    // The seconds left as last computed; 0 or less, the period is over.
    float Left() const;
    // length - (now - stamp), saved as the seconds left and returned. A
    // stamp no clock wrote leaves nothing to count from: the period is over.
    // So does a saved length that is no number or beyond kMaxLength (mended
    // to 0, with a warning).
    float Recompute() const;
    // Starts a period of length seconds at today's local midnight; answers
    // that midnight.
    rr::DateTime RestartToday(float length) const;
};
