/*
 * Runs a FrameLoop for a counted number of frames and checks what the components in its scene saw.
 * The first test has callbacks, routines, a tween, the renderer and work posted from another
 * thread all append to one vector, which is then compared as a whole with the expected order. The
 * second lets the loop go out of scope and records whether the engine's current systems could
 * still be reached from the teardown callbacks. The third counts fixed steps against simulated
 * time.
 */
#include "engine/app/FrameLoop.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Screen.h"
#include "engine/timing/Behaviour.h"
#include "engine/timing/Time.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace rr {
namespace {

// Borrowed pointer to the running test's local vector. It must be set before a frame runs and stay
// set until the scene is cleared, because the writers below use it without a null check.
std::vector<std::string>* gFrame = nullptr;

// Notes every callback of one frame, so the order of the phases can be read.
class PhaseRecorder : public BehaviourOf<PhaseRecorder> {
public:
    void FixedUpdate() override { gFrame->push_back("FixedUpdate"); }
    void OnTriggerEnter(Collider&) override { gFrame->push_back("TriggerEnter"); }
    void OnPointerDown() override { gFrame->push_back("PointerDown"); }
    void Update() override { gFrame->push_back("Update"); }
    void OnDestroy() override { gFrame->push_back("OnDestroy"); }

    Routine AfterStep() {
        // Resuming here puts the routine inside the fixed step, so Time::DeltaTime() reads 0.02
        // rather than the frame's 1/60; std::to_string prints that as 0.020000.
        co_await WaitForFixedUpdate();
        gFrame->push_back("after step dt=" + std::to_string(Time::DeltaTime()));
    }
    Routine NextFrameThenEnd() {
        co_await NextFrame();
        gFrame->push_back("routine next frame");
        co_await WaitForEndOfFrame();
        gFrame->push_back("routine end of frame");
    }
};

TEST(FrameLoopTest, OneFrameRunsThePhasesInOrder) {
    std::vector<std::string> frame;
    gFrame = &frame;
    FrameLoop loop;
    Scene& scene = loop.GetScene();

    GameObject& camera = scene.CreateGameObject("Main Camera");
    camera.SetTag("MainCamera");
    // Ten units up and turned to look straight down, so a press at the middle of the screen meets
    // the car at the origin and reaches the recorder's OnPointerDown.
    camera.GetTransform().SetPosition({0, 10, 0});
    camera.GetTransform().SetEulerAngles({90, 0, 0});
    camera.AddComponent<Camera>();

    GameObject& car = scene.CreateGameObject("car");
    car.AddComponent<Rigidbody>().isKinematic = true;
    car.AddComponent<BoxCollider>().isTrigger = true;
    PhaseRecorder& recorder = car.AddComponent<PhaseRecorder>();
    GameObject& zone = scene.CreateGameObject("zone");
    zone.AddComponent<BoxCollider>().isTrigger = true;

    loop.SetRenderer([] { gFrame->push_back("Render"); });
    loop.RunFrames(2); // past the first frames' Start and first contacts
    // Drops what the two warm-up frames recorded; the expected list covers the third frame alone.
    frame.clear();

    recorder.StartCoroutine(recorder.AfterStep());
    recorder.StartCoroutine(recorder.NextFrameThenEnd());
    Tweens::Float(
        TweenTarget(recorder), [] { return 0.0f; }, [](float) {}, 1.0f, 1.0f)
        .OnUpdate([] { gFrame->push_back("Tween"); });
    zone.GetTransform().SetPosition({0, 0, 0.5f});
    // Re-registering the zone makes its overlap new: Enter at the next step.
    zone.GetComponent<BoxCollider>()->SetEnabled(false);
    // By the end of the second frame 0.0333 s have passed, by the end of the third 0.05 s. Only
    // the step at 0.04 s lies between, so FixedUpdate and TriggerEnter are expected once.
    zone.GetComponent<BoxCollider>()->SetEnabled(true);
    loop.GetPointerRouter().PressAt(glm::vec2(Screen::Width() / 2.0f, Screen::Height() / 2.0f));
    // Destruction is deferred: the zone still takes part in this frame's step, which is why
    // TriggerEnter stays in the expected list.
    scene.Destroy(zone);
    // The join makes sure the work is queued before the frame starts. The posted lambda itself
    // runs inside RunFrames, ahead of the first step.
    std::thread([&loop] { loop.GetDispatcher().Post([] { gFrame->push_back("Posted work"); }); }).join();
    loop.RunFrames(1); // 3/60 s: holds one 0.02 s step

    const std::vector<std::string> expected = {
        "Posted work",
        "FixedUpdate",
        "TriggerEnter",
        "after step dt=0.020000",
        "PointerDown",
        "Update",
        "routine next frame",
        "Tween",
        "Render",
        "routine end of frame",
    };
    EXPECT_EQ(frame, expected);
    scene.Clear(); // the recorder's OnDestroy still writes to frame
    gFrame = nullptr;
}

TEST(FrameLoopTest, TeardownDestroysTheSceneWhileItsSystemsAreCurrent) {
    class SeesSystems : public ComponentOf<SeesSystems> {
    public:
        std::vector<std::string>* seen = nullptr;
        void OnDisable() override { Note("OnDisable"); }
        void OnDestroy() override { Note("OnDestroy"); }

    private:
        void Note(const std::string& callback) {
            // One missing system is enough to turn the line into "without systems", so the
            // expected text proves that all five were reachable.
            const bool current = Scene::Current() != nullptr && TweenManager::Current() != nullptr &&
                                 PhysicsWorld::Current() != nullptr && PointerRouter::Current() != nullptr &&
                                 RoutineScheduler::Current() != nullptr;
            seen->push_back(callback + (current ? " with systems" : " without systems"));
        }
    };
    // Declared outside the loop's scope because the callbacks write to it while the loop is being
    // destroyed at the closing brace.
    std::vector<std::string> seen;
    {
        FrameLoop loop;
        loop.GetScene().CreateGameObject("watcher").AddComponent<SeesSystems>().seen = &seen;
        loop.RunFrames(1);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"OnDisable with systems", "OnDestroy with systems"}));
    EXPECT_EQ(Scene::Current(), nullptr);
}

// Every fifth step falls on a frame boundary: 5 x 0.02 s and 6/60 s are both 0.1 s. A rounding
// error there would move a step into the next frame, and the last step of the run could be missed,
// giving 49 instead of 50.
TEST(FrameLoopTest, HeadlessFramesAreExactSixtiethsWithStepsOnTheirBoundaries) {
    FrameLoop loop;
    int steps = 0;
    class StepCounter : public ComponentOf<StepCounter> {
    public:
        int* steps = nullptr;
        void FixedUpdate() override { ++*steps; }
    };
    loop.GetScene().CreateGameObject("counter").AddComponent<StepCounter>().steps = &steps;
    loop.RunSeconds(1.0);
    EXPECT_EQ(Time::FrameCount(), 60u);
    EXPECT_NEAR(Time::Now(), 1.0, 1e-9);
    EXPECT_EQ(steps, 50) << "one second holds exactly fifty 0.02 s steps";
    // The counter is not reset, so half a second more adds 25 steps to the 50.
    loop.RunSeconds(0.5);
    EXPECT_EQ(steps, 75);
}

} // namespace
} // namespace rr
