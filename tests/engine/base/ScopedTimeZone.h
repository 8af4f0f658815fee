#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace rr::test {

// Sets TZ for the length of a test and puts the old value back. POSIX rule
// strings ("CET-1CEST,M3.5.0,M10.5.0/3") need no zone database on the machine.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) {
            mOld = old;
        }
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (mOld) {
            setenv("TZ", mOld->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> mOld;
};

// Central Europe: DST from the last Sunday of March 01:00 UTC to the last
// Sunday of October 01:00 UTC. In 2026: 29 March and 25 October.
inline constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
// US Eastern: second Sunday of March 02:00 local to first Sunday of November
// 02:00 local. In 2026: 8 March and 1 November.
inline constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
// Southern hemisphere: DST over the new year.
inline constexpr const char* kSydney = "AEST-10AEDT,M10.1.0,M4.1.0/3";
// A half-hour offset and no DST.
inline constexpr const char* kKolkata = "IST-5:30";

} // namespace rr::test
