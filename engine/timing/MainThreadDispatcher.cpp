/*
 * Collects work from any thread under a mutex and runs it in batches on the thread that calls
 * RunPending.
 */
#include "engine/timing/MainThreadDispatcher.h"

#include "engine/base/Log.h"

#include <exception>
#include <string>

namespace rr {

MainThreadDispatcher::~MainThreadDispatcher() {
    MainThreadDispatcher* self = this;
    // Clears sCurrent only if it still points here, so a dispatcher installed since then stays
    // current. A failed exchange overwrites self, hence the local copy.
    sCurrent.compare_exchange_strong(self, nullptr);
}

void MainThreadDispatcher::Post(Work work) {
    const std::lock_guard lock(mMutex);
    mQueue.push_back(std::move(work));
}

std::size_t MainThreadDispatcher::PendingCount() const {
    const std::lock_guard lock(mMutex);
    return mQueue.size();
}

void MainThreadDispatcher::RunPending() {
    std::vector<Work> ready;
    {
        const std::lock_guard lock(mMutex);
        ready.swap(mQueue);
    }
    for (Work& work : ready) {
        try {
            work();
        } catch (const std::exception& error) {
            Log::Error(std::string("Main-thread work stopped by an exception: ") + error.what());
        } catch (...) {
            Log::Error("Main-thread work stopped by an exception");
        }
    }
}

} // namespace rr
