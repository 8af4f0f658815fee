#pragma once

// Design note: work handed to the main thread.
//
// Services that wait on other threads (an SDK callback, a network reply) must
// not touch the scene there. They Post the follow-up instead: Post takes a
// lock, appends to a queue and returns at once, from any thread. The frame
// loop calls RunPending once per frame, first thing in the frame (before the
// physics steps), on the main thread: it swaps the queue out under the lock
// and runs the items in the order they were posted, with the lock released,
// so an item may post more work; that work runs in the next frame. An item
// that throws is logged and the rest still run.
//
// Lifetime: the frame loop owns the dispatcher and makes it Current() for its
// life. A worker thread that posts must be joined (or stop posting) before the
// loop ends; work still queued when the dispatcher dies is dropped unrun.

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace rr {

class MainThreadDispatcher {
public:
    using Work = std::function<void()>;

    MainThreadDispatcher() = default;
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;
    // Stops being Current() if it was.
    ~MainThreadDispatcher();

    // The running loop's dispatcher; nullptr when none. Safe to read from any
    // thread while the loop lives.
    static MainThreadDispatcher* Current() { return sCurrent.load(std::memory_order_acquire); }
    static void SetCurrent(MainThreadDispatcher* dispatcher) {
        sCurrent.store(dispatcher, std::memory_order_release);
    }

    // Any thread: work runs on the main thread at the start of the next frame.
    void Post(Work work);
    // Items waiting for the next frame. Any thread.
    std::size_t PendingCount() const;

    // Main thread, the frame loop: runs every item posted before the call, in
    // posting order.
    void RunPending();

private:
    inline static std::atomic<MainThreadDispatcher*> sCurrent = nullptr;

    mutable std::mutex mMutex;
    std::vector<Work> mQueue;
};

} // namespace rr
