#pragma once

#include "engine/base/WallClock.h"

namespace rr {

// The operating system's real-time clock (it may jump when the user or NTP
// sets it, as a phone's does).
class SystemClock final : public WallClock {
public:
    DateTime NowUtc() const override;
};

} // namespace rr
