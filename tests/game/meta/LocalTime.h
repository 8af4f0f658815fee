#pragma once

#include "engine/base/DateTime.h"

// A local wall-clock moment, as the day timers' tests set their clock to.
inline rr::DateTime Local(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    return rr::DateTime(year, month, day, hour, minute, second, rr::DateTimeKind::Local);
}
