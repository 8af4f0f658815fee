/*
 * Posts work to a MainThreadDispatcher from worker threads and from inside running work, then
 * drains it by hand with RunPending. Posted work is held until that call and runs on the calling
 * thread. One run covers the items queued when it starts; later posts wait for the next one.
 */
#include "engine/timing/MainThreadDispatcher.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace rr {
namespace {

// One record per executed item: who posted it, its place in that worker's sequence, and the thread
// it ran on.
struct Ran {
    int worker;
    int index;
    std::thread::id thread;
};

TEST(MainThreadDispatcherTest, WorkersPostAndTheMainThreadRunsEachWorkersItemsInOrder) {
    constexpr int kWorkers = 4;
    constexpr int kItems = 500;
    MainThreadDispatcher dispatcher;
    std::vector<Ran> ran; // touched only by the main thread
    std::vector<std::thread> workers;
    for (int worker = 0; worker < kWorkers; ++worker) {
        workers.emplace_back([&dispatcher, &ran, worker] {
            for (int index = 0; index < kItems; ++index) {
                dispatcher.Post([&ran, worker, index] {
                    ran.push_back({worker, index, std::this_thread::get_id()});
                });
            }
        });
    }
    for (std::thread& worker : workers) {
        // Joining first means all posts have finished, so the pending count is final and no thread
        // can still be posting during the run.
        worker.join();
    }
    EXPECT_TRUE(ran.empty()) << "nothing runs before the main thread asks";
    EXPECT_EQ(dispatcher.PendingCount(), static_cast<std::size_t>(kWorkers * kItems));

    dispatcher.RunPending();
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kWorkers * kItems));
    std::vector<int> next(kWorkers, 0);
    for (const Ran& item : ran) {
        EXPECT_EQ(item.thread, std::this_thread::get_id());
        // Workers may interleave freely, but each one's own items must come out as 0, 1, 2 and so
        // on. The counter for that worker gives the expected index and then moves on.
        EXPECT_EQ(item.index, next[static_cast<std::size_t>(item.worker)]++) << "worker " << item.worker;
    }
    EXPECT_EQ(dispatcher.PendingCount(), 0u);
}

TEST(MainThreadDispatcherTest, WorkPostedByWorkWaitsForTheNextRunAndAThrowDoesNotStopTheRest) {
    MainThreadDispatcher dispatcher;
    LogCapture log;
    std::vector<std::string> ran;
    dispatcher.Post([&] {
        ran.push_back("first");
        dispatcher.Post([&] { ran.push_back("posted by first"); });
    });
    // The throwing item sits between two good ones, so "third" shows that the run goes on after an
    // exception, which is logged and does not leave RunPending.
    dispatcher.Post([] { throw std::runtime_error("sdk reply malformed"); });
    dispatcher.Post([&] { ran.push_back("third"); });

    dispatcher.RunPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
    EXPECT_TRUE(log.Contains("sdk reply malformed"));
    dispatcher.RunPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third", "posted by first"}));
}

TEST(MainThreadDispatcherTest, ADestroyedDispatcherIsNoLongerCurrent) {
    {
        // The inner scope ends the dispatcher's life while it is still registered, without a call
        // that clears it.
        MainThreadDispatcher dispatcher;
        MainThreadDispatcher::SetCurrent(&dispatcher);
        EXPECT_EQ(MainThreadDispatcher::Current(), &dispatcher);
    }
    EXPECT_EQ(MainThreadDispatcher::Current(), nullptr);
}

} // namespace
} // namespace rr
