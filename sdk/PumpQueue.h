#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace sdk {

// The stand-ins' notifications in waiting: each is due at a time of the
// owner's clock and is delivered by the first Run at or after it, in the
// order due, then scheduled. Run delivers only what was waiting when it
// began, so a notification that schedules another (a reload inside a close)
// never sees it delivered in the same pump.
class PumpQueue {
public:
    void Schedule(double due, std::function<void()> notify);
    void Run(double now);
    bool Empty() const { return mWaiting.empty(); }

private:
    struct Waiting {
        double due;
        std::uint64_t order;
        std::function<void()> notify;
    };

    std::vector<Waiting> mWaiting;
    std::uint64_t mNextOrder = 0;
};

} // namespace sdk
