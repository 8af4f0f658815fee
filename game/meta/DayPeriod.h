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
    std::string_view timeKey;
    std::string_view lengthKey;
    std::string_view leftKey;

    // The seconds left as last computed; 0 or less, the period is over.
    float Left() const;
    // length - (now - stamp), saved as the seconds left and returned. A
    // stamp no clock wrote leaves nothing to count from: the period is over.
    float Recompute() const;
    // Starts a period of length seconds at today's local midnight; answers
    // that midnight.
    rr::DateTime RestartToday(float length) const;
};
