/*
 * Checks how the analytics sink holds calls until the SDK is ready and then passes them on. Logged
 * calls queue in memory, InitComplete(true) opens the way, and the next frame of the loop sends
 * the queue in its original order. Calls made after readiness skip the queue, so they can overtake
 * what is still held. The last test bounds the memory that a long queue takes.
 */
#include "game/services/FirebaseLogServer.h"

#include "engine/app/FrameLoop.h"
#include "tests/game/services/RecordingAnalyticsSdk.h"

#include <gtest/gtest.h>
#include <malloc.h>

namespace {

using Calls = std::vector<std::string>;

// Nothing here attaches the sink to the loop, yet running frames is what flushes it. Being
// declared last, the sink is destroyed before the recorder and the loop.
class FirebaseLogServerTest : public ::testing::Test {
protected:
    rr::FrameLoop loop;
    RecordingAnalyticsSdk sdk;
    FirebaseLogServer sink;
};

TEST_F(FirebaseLogServerTest, HeldCallsReachTheSdkInOrderAtTheNextUpdateAfterReady) {
    sink.LogEvent("first");
    sink.LogEvent("level_win", {LogParameter("level", 3), LogParameter("time", 41.0)});
    sink.LogEvent("one_int", "count", -5);
    sink.LogEvent("one_string", "location", "BuyCar");
    sink.SetUserProperty("total_earn", "130");
    sink.LogEvent("two_strings", "a", "1", "b", "2");
    // Frames alone must not send anything while the sink is not ready; the six calls above stay
    // held, the user property among them.
    loop.RunFrames(3);
    EXPECT_TRUE(sdk.calls.empty());
    EXPECT_EQ(sink.HeldCount(), 6u);

    sink.InitComplete(true);
    EXPECT_TRUE(sdk.calls.empty()) << "nothing is sent inside the ready call";
    sink.LogEvent("after_ready");
    EXPECT_EQ(sdk.Take(), Calls{"after_ready"}) << "a call once ready goes at once, ahead of the held";

    loop.RunFrames(1);
    EXPECT_EQ(sdk.Take(),
              (Calls{"first", "level_win level=3 time=41.000000", "one_int count=-5",
                     "one_string location='BuyCar'", "property total_earn=130", "two_strings a='1' b='2'"}));
    loop.RunFrames(2);
    EXPECT_TRUE(sdk.calls.empty()) << "each held call is sent once";
}

// A failed start-up is not the end: the queue survives it and a later success sends everything.
// After that success, a further InitComplete(false) does not bring holding back.
TEST_F(FirebaseLogServerTest, FailedStartUpKeepsHoldingAndReadyIsFinal) {
    sink.LogEvent("early");
    sink.InitComplete(false);
    sink.LogEvent("after_failure");
    loop.RunFrames(5);
    EXPECT_TRUE(sdk.calls.empty());
    EXPECT_FALSE(sink.IsCompleted());

    sink.InitComplete(true);
    loop.RunFrames(1);
    EXPECT_EQ(sdk.Take(), (Calls{"early", "after_failure"}));

    sink.InitComplete(false);
    sink.LogEvent("still_direct");
    EXPECT_EQ(sdk.Take(), Calls{"still_direct"});
}

TEST_F(FirebaseLogServerTest, ParametersAreReadWhenLoggedAndScenesNeverReachTheSdk) {
    std::vector<LogParameter> parameters{LogParameter("level", 7)};
    sink.LogEvent("level_start", parameters);
    // Replacing the caller's vector while the event is still held must not alter it: 7 is sent,
    // not 8.
    parameters = {LogParameter("level", 8)};
    sink.LogScene("Game");
    sink.InitComplete(true);
    loop.RunFrames(1);
    // Scenes are logged once while holding and once when ready, so neither path may let them
    // through.
    sink.LogScene("Game");
    EXPECT_EQ(sdk.Take(), Calls{"level_start level=7"});
}

// A long offline session: every event of the run waits in memory.
TEST_F(FirebaseLogServerTest, TenThousandHeldEventsTakeLessThanFourMegabytes) {
    constexpr int kEvents = 10'000;
    // The uordblks field is the number of bytes in use on the glibc heap, so the difference across
    // the loop is what the queue costs, allocator overhead included.
    const std::size_t before = mallinfo2().uordblks;
    for (int i = 0; i < kEvents; ++i) {
        sink.LogEvent("level_win", {LogParameter("level", i), LogParameter("time", 41.0)});
    }
    const std::size_t held = mallinfo2().uordblks - before;
    RecordProperty("held_bytes", std::to_string(held));
    std::printf("%d held events: %zu bytes (%zu per event)\n", kEvents, held, held / kEvents);
    EXPECT_EQ(sink.HeldCount(), static_cast<std::size_t>(kEvents));
    // 4 MiB over 10,000 events leaves about 419 bytes for each, with its name and two parameters.
    EXPECT_LT(held, 4u * 1024 * 1024);
}

} // namespace
