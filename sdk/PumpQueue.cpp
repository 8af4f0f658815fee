/*
 * Keeps callbacks with their due times and, on each run, takes out those that are due, sorts them
 * and calls them.
 */
#include "sdk/PumpQueue.h"

#include <algorithm>
#include <utility>

namespace sdk {

void PumpQueue::Schedule(double due, std::function<void()> notify) {
    mWaiting.push_back({due, mNextOrder++, std::move(notify)});
}

void PumpQueue::Run(double now) {
    std::vector<Waiting> due;
    const auto firstLater = std::stable_partition(mWaiting.begin(), mWaiting.end(),
                                                  [now](const Waiting& item) { return item.due <= now; });
    std::move(mWaiting.begin(), firstLater, std::back_inserter(due));
    // The due items leave mWaiting before any is called, so a callback may use Schedule without
    // disturbing the loop.
    mWaiting.erase(mWaiting.begin(), firstLater);
    std::sort(due.begin(), due.end(), [](const Waiting& a, const Waiting& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Waiting& item : due) {
        item.notify();
    }
}

} // namespace sdk
