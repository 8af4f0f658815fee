/*
 * Runs coroutines from an ordinary object that owns a RoutineHost, with a fixture that plays the
 * scheduler's part of the frame loop. A routine runs at once up to its first wait, and later
 * frames resume it through the current scheduler. The log shows when each part ran and when the
 * coroutine frame was destroyed, so a stop can be told apart from a normal finish.
 */
#include "engine/timing/RoutineHost.h"

#include "engine/timing/RoutineScheduler.h"
#include "engine/timing/Time.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace rr {
namespace {

using Lines = std::vector<std::string>;

// Notes when the frame that holds it is destroyed (a stopped routine's locals).
struct FrameGuard {
    Lines* log;
    ~FrameGuard() { log->push_back("frame destroyed"); }
};

// A plain service, not a component, as the analytics and ad services are.
class Service {
public:
    explicit Service(Lines& log) : mLog(log) {}

    RoutineHandle Retry(float seconds) { return host.StartCoroutine(RetryAfter(seconds)); }

    RoutineHost host;

private:
    // As a member coroutine it reaches mLog through the service, so it must not resume once the
    // service is gone. The guard points straight at the test's log, which outlives the service,
    // and can therefore still write while the host is being destroyed.
    Routine RetryAfter(float seconds) {
        FrameGuard guard{&mLog};
        mLog.push_back("wait@" + std::to_string(Time::FrameCount()));
        co_await WaitForSeconds(seconds);
        mLog.push_back("retry@" + std::to_string(Time::FrameCount()));
        co_await NextFrame();
        mLog.push_back("done@" + std::to_string(Time::FrameCount()));
    }

    Lines& mLog;
};

class RoutineHostTest : public ::testing::Test {
protected:
    RoutineHostTest() {
        // Frame numbers appear in the expected lines, so the clock has to start from zero for each
        // test.
        Time::Reset();
        RoutineScheduler::SetCurrent(&scheduler);
    }
    ~RoutineHostTest() override { RoutineScheduler::SetCurrent(nullptr); }

    // The frame loop's routine phases.
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            Time::BeginFrame(1.0 / 60.0);
            scheduler.ResumeAfterUpdate();
            scheduler.ResumeAtEndOfFrame();
        }
    }

    RoutineScheduler scheduler;
    Lines log;
};

TEST_F(RoutineHostTest, APlainObjectsRoutineWaitsAndResumes) {
    Service service(log);
    service.Retry(0.5f);
    EXPECT_EQ(service.host.RunningCount(), 1u);
    // 29 frames of 1/60 s fall just short of 0.5 s. Frame 30 reaches it and logs the retry, and
    // the NextFrame wait then ends in frame 31.
    Frames(29);
    EXPECT_EQ(log, (Lines{"wait@0"}));
    Frames(2);
    EXPECT_EQ(log, (Lines{"wait@0", "retry@30", "done@31", "frame destroyed"}));
    EXPECT_EQ(service.host.RunningCount(), 0u);
}

TEST_F(RoutineHostTest, RoutinesStopWithoutResumingWhenStoppedOrWhenTheHostDies) {
    struct Case {
        const char* name;
        // The pointer is passed by reference so that a case can destroy the service itself, not
        // just call into it.
        void (*stop)(std::unique_ptr<Service>& service, RoutineHandle handle);
    };
    const Case cases[] = {
        {"the host is destroyed",
         [](std::unique_ptr<Service>& service, RoutineHandle) {
             service.reset();
         }},
        {"stopped by handle",
         [](std::unique_ptr<Service>& service, RoutineHandle handle) {
             service->host.StopCoroutine(handle);
         }},
        {"all stopped",
         [](std::unique_ptr<Service>& service, RoutineHandle) {
             service->host.StopAllCoroutines();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto service = std::make_unique<Service>(log);
        const RoutineHandle handle = service->Retry(0.5f);
        Frames(10);
        c.stop(service, handle);
        // The clock is not reset between cases, so the start frame is worked out backwards: the
        // second case starts at frame 70 and stops at 80. The guard's line must already be there,
        // which shows that the frame is destroyed during the stop and not on a later frame.
        EXPECT_EQ(log, (Lines{"wait@" + std::to_string(Time::FrameCount() - 10), "frame destroyed"}));
        EXPECT_EQ(scheduler.RunningCount(), 0u);
        // 60 frames are twice the 0.5 s wait, so a routine still scheduled would have logged its
        // retry by now.
        Frames(60);
        EXPECT_EQ(log.size(), 2u) << "a stopped routine never resumes";
    }
}

} // namespace
} // namespace rr
