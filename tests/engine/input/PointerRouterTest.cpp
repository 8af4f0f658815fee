/*
 * Plays presses, moves and releases into a PointerRouter over a small physics scene, and checks
 * which objects hear Down, Drag and Up, and in which frame. A test queues events with PressAt,
 * MoveTo and Release, then calls Frame, which dispatches them, runs any extra work and frees
 * destroyed objects. Recorder components write what they hear into a shared Timeline, which Take
 * reads and empties. Events must be queued before the Frame that should see them, because they
 * have no effect until Dispatch.
 */
#include "engine/input/PointerRouter.h"

#include "engine/base/Log.h"
#include "engine/input/Pointer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace rr {
namespace {

using Lines = std::vector<std::string>;

struct Timeline {
    Lines lines;
    int frame = 0;
};
// Recorders reach the fixture's timeline through this pointer, so it must be set before a callback
// can run. SetUp sets it and TearDown clears it.
Timeline* gTimeline = nullptr;

// Logs "<frame> <Down|Drag|Up> <object>[/<label>]"; onDown runs after the
// Down is logged, for tests that act from inside a callback.
class PointerRecorder : public ComponentOf<PointerRecorder> {
public:
    explicit PointerRecorder(std::string label = "") : label(std::move(label)) {}
    std::string label;
    std::function<void(PointerRecorder&)> onDown;

    void OnPointerDown() override {
        Note("Down");
        // Most recorders leave onDown empty, and calling an empty std::function throws.
        if (onDown) {
            onDown(*this);
        }
    }
    void OnPointerDrag() override { Note("Drag"); }
    void OnPointerUp() override { Note("Up"); }

private:
    void Note(const char* event) {
        std::string line = std::to_string(gTimeline->frame) + " " + event + " " + GetGameObject().Name();
        if (!label.empty()) {
            line += "/" + label;
        }
        gTimeline->lines.push_back(std::move(line));
    }
};

// Overrides no pointer callback, so its object is transparent to presses.
class Scenery : public ComponentOf<Scenery> {
public:
    // Gives the object a component with a callback of its own, so that having a component is not
    // by itself enough to catch a press.
    void Update() override {}
};

// A top-down main camera over a car (a box with a pointer handler) under a
// roof (a nearer box without one), and bare ground elsewhere.
class PointerRouterTest : public ::testing::Test {
protected:
    // The car's box spans y 0 to 1. The line from the camera at y 10 to its centre crosses the
    // roof's height, 3.5, at about x 1.4, z 0.7, well inside the roof, which spans x 0.5 to 3.5
    // and z -0.5 to 2.5. The line to kGround passes outside both boxes.
    static constexpr glm::vec3 kCarPosition{2.0f, 0.5f, 1.0f};
    static constexpr glm::vec3 kGround{-3.0f, 0.0f, -3.0f};

    void SetUp() override {
        gTimeline = &timeline;
        Scene::SetCurrent(&scene);
        PhysicsWorld::SetCurrent(&world);
        PointerRouter::SetCurrent(&router);

        GameObject& cameraObject = scene.CreateGameObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
        cameraObject.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        camera = &cameraObject.AddComponent<Camera>();

        car = &Box("Car", kCarPosition, glm::vec3(1.0f));
        car->AddComponent<PointerRecorder>();
        roof = &Box("Roof", kCarPosition + glm::vec3(0.0f, 3.0f, 0.0f), {3.0f, 0.2f, 3.0f});
        roof->AddComponent<Scenery>();
    }
    // Runs before the fixture's members are destroyed, so no current pointer is left aimed at a
    // dead router, world or scene.
    void TearDown() override {
        PointerRouter::SetCurrent(nullptr);
        PhysicsWorld::SetCurrent(nullptr);
        Scene::SetCurrent(nullptr);
        gTimeline = nullptr;
    }

    // Creates a box with a collider but no pointer handler; a caller that wants it to hear presses
    // adds a recorder to the returned object.
    GameObject& Box(const std::string& name, glm::vec3 position, glm::vec3 size) {
        GameObject& object = scene.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>().size = size;
        return object;
    }
    // Projects through the test camera and drops the depth, so the tests name world points and do
    // not depend on the screen size.
    glm::vec2 PixelOf(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }

    // The input phase, then what the rest of the frame does (its Update, say),
    // then the end of the frame, where destroyed objects are freed.
    void Frame(int count = 1, const std::function<void()>& restOfFrame = {}) {
        for (int i = 0; i < count; ++i) {
            // Counted before Dispatch, so the first frame logs as 1.
            ++timeline.frame;
            router.Dispatch();
            if (restOfFrame) {
                restOfFrame();
            }
            scene.FlushDestroyed();
        }
    }
    // Empties the log but leaves the frame number running, so later expectations continue the
    // count from earlier frames.
    Lines Take() { return std::exchange(timeline.lines, {}); }

    Timeline timeline;
    Scene scene;
    PhysicsWorld world; // destroyed before the scene: its colliders go inert
    PointerRouter router;
    Camera* camera = nullptr;
    // The scene frees these objects, so a test that destroys one must replace or null the pointer
    // afterwards.
    GameObject* car = nullptr;
    GameObject* roof = nullptr;
};

TEST_F(PointerRouterTest, PressedObjectGetsDownThenDragEveryHeldFrameThenUp) {
    const glm::vec2 onCar = PixelOf(kCarPosition);
    router.PressAt(onCar);
    Frame();
    EXPECT_EQ(Take(), (Lines{"1 Down Car"}));
    EXPECT_EQ(router.PressedObject(), car);

    // Off the car and onto bare ground: the gesture stays the car's.
    router.MoveTo(PixelOf(kGround));
    // One MoveTo is queued, yet three Drags arrive: a Drag comes from the button staying held
    // through a frame, not from movement.
    Frame(3);
    EXPECT_EQ(Take(), (Lines{"2 Drag Car", "3 Drag Car", "4 Drag Car"}));

    router.Release(PixelOf(kGround));
    Frame(2);
    EXPECT_EQ(Take(), (Lines{"5 Up Car"})) << "no Drag in the frame of the release, nothing after";
    EXPECT_EQ(router.PressedObject(), nullptr);
}

// The down and up flags last only for the frame whose Dispatch handled the event, while the
// position stays at the last event's point, as c does in the idle frame.
TEST_F(PointerRouterTest, PointerStateFollowsTheEventsOfEachFrame) {
    struct Expect {
        bool held, down, up;
    };
    const glm::vec2 a(10, 20), b(30, 40), c(50, 60);
    const auto check = [](const char* when, glm::vec2 position, Expect expect) {
        EXPECT_EQ(Pointer::Position(), position) << when;
        EXPECT_EQ(Pointer::IsHeld(), expect.held) << when;
        EXPECT_EQ(Pointer::WentDownThisFrame(), expect.down) << when;
        EXPECT_EQ(Pointer::WentUpThisFrame(), expect.up) << when;
    };
    router.PressAt(a);
    check("queued events wait for Dispatch", {0, 0}, {false, false, false});
    Frame();
    check("press frame", a, {true, true, false});
    router.MoveTo(b);
    Frame();
    check("held frame", b, {true, false, false});
    router.Release(c);
    Frame();
    check("release frame", c, {false, false, true});
    Frame();
    check("idle frame", c, {false, false, false});
    router.MoveTo(a); // a mouse moving with no button held
    Frame();
    check("hover", a, {false, false, false});
}

TEST_F(PointerRouterTest, TapWithinOneFrameDeliversDownAndUpOnly) {
    router.PressAt(PixelOf(kCarPosition));
    router.Release(PixelOf(kCarPosition));
    Frame(2);
    EXPECT_EQ(Take(), (Lines{"1 Down Car", "1 Up Car"}));
    // Both edges are visible in that frame; frame 2 has neither.
    router.PressAt(PixelOf(kGround));
    router.Release(PixelOf(kGround));
    Frame();
    EXPECT_TRUE(Pointer::WentDownThisFrame() && Pointer::WentUpThisFrame() && !Pointer::IsHeld());
}

// The receiver is settled at the press. Finding nobody there is final, and no later move looks
// again.
TEST_F(PointerRouterTest, PressOnBareGroundReachesNobodyForTheWholeGesture) {
    router.PressAt(PixelOf(kGround));
    Frame();
    router.MoveTo(PixelOf(kCarPosition)); // moving onto the car does not hand it over
    Frame(2);
    router.Release(PixelOf(kCarPosition));
    Frame();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(router.PressedObject(), nullptr);
}

TEST_F(PointerRouterTest, UiThatTakesThePressOwnsTheWholeGesture) {
    Lines ui;
    // Returning true claims the gesture. The press at x 50 is claimed; the car's pixel lies
    // further right and is declined.
    router.uiPress = [&](glm::vec2 point) {
        ui.push_back("press " + std::to_string(static_cast<int>(point.x)));
        return point.x < 100.0f; // a button along the left edge
    };
    router.uiMove = [&](glm::vec2 point) {
        ui.push_back("move " + std::to_string(static_cast<int>(point.x)));
    };
    router.uiRelease = [&](glm::vec2 point) {
        ui.push_back("release " + std::to_string(static_cast<int>(point.x)));
    };

    router.PressAt({50, 480});
    Frame();
    EXPECT_TRUE(router.UiOwnsGesture());
    router.MoveTo(PixelOf(kCarPosition)); // over the car: still the UI's
    // Two frames but a single "move" in the list below: the UI is told of each move event, while
    // scene objects get a Drag per held frame.
    Frame(2);
    router.Release(PixelOf(kCarPosition));
    Frame();
    const std::string carX = std::to_string(static_cast<int>(PixelOf(kCarPosition).x));
    EXPECT_EQ(ui, (Lines{"press 50", "move " + carX, "release " + carX}));
    EXPECT_TRUE(Take().empty()) << "the scene hears nothing of a UI gesture";

    // A press the UI declines goes to the scene, and the UI hears no more of it.
    ui.clear();
    router.PressAt(PixelOf(kCarPosition));
    Frame();
    router.MoveTo(PixelOf(kGround));
    router.Release(PixelOf(kGround));
    // The UI gesture used frames 1 to 4, so this one has its Down in frame 5. The move and the
    // release share frame 6, which therefore brings an Up and no Drag.
    Frame();
    EXPECT_EQ(ui, (Lines{"press " + carX}));
    EXPECT_EQ(Take(), (Lines{"5 Down Car", "6 Up Car"}));
}

TEST_F(PointerRouterTest, NearestObjectWithAnEnabledHandlerTakesThePress) {
    // A roof lies between the camera and the car, and the ground below both.
    enum class RoofHandler { None, Enabled, Disabled };
    struct Case {
        const char* name;
        RoofHandler roofHandler;
        const char* taker;
    };
    const std::vector<Case> cases = {
        {"roof without handler is transparent", RoofHandler::None, "Car"},
        {"roof with a handler is nearer", RoofHandler::Enabled, "Roof"},
        {"roof whose handler is disabled is transparent", RoofHandler::Disabled, "Car"},
    };
    // The top of this box is at y 0, directly under the car, and it has a handler too. It would
    // take the press if the router chose any hit other than the nearest.
    Box("Ground", {0.0f, -0.5f, 0.0f}, {50.0f, 1.0f, 50.0f}).AddComponent<PointerRecorder>();
    for (const Case& c : cases) {
        scene.Destroy(*roof);
        // Frees the old roof before its replacement is built, so that each case has one roof, with
        // just the handler the case asks for.
        scene.FlushDestroyed();
        roof = &Box("Roof", kCarPosition + glm::vec3(0.0f, 3.0f, 0.0f), {3.0f, 0.2f, 3.0f});
        if (c.roofHandler != RoofHandler::None) {
            roof->AddComponent<PointerRecorder>().SetEnabled(c.roofHandler == RoofHandler::Enabled);
        }
        router.PressAt(PixelOf(kCarPosition));
        router.Release(PixelOf(kCarPosition));
        Frame();
        const std::string frame = std::to_string(timeline.frame);
        EXPECT_EQ(Take(), (Lines{frame + " Down " + c.taker, frame + " Up " + c.taker})) << c.name;
    }
}

// Components are called in the order they were added. The set is not fixed at the Down: "off" was
// disabled then, yet hears Drag and Up once it is enabled.
TEST_F(PointerRouterTest, EveryActiveEnabledPointerComponentOfTheObjectIsCalled) {
    car->AddComponent<PointerRecorder>("second");
    PointerRecorder& switchedOff = car->AddComponent<PointerRecorder>("off");
    switchedOff.SetEnabled(false);
    car->AddComponent<Scenery>();
    PointerRecorder& first = *car->GetComponent<PointerRecorder>();

    router.PressAt(PixelOf(kCarPosition));
    Frame();
    EXPECT_EQ(Take(), (Lines{"1 Down Car", "1 Down Car/second"}));
    first.SetEnabled(false);
    switchedOff.SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (Lines{"2 Drag Car/second", "2 Drag Car/off"})) << "enabled state is read per call";
    router.Release(PixelOf(kCarPosition));
    Frame();
    EXPECT_EQ(Take(), (Lines{"3 Up Car/second", "3 Up Car/off"}));
}

TEST_F(PointerRouterTest, DestroyedObjectGetsNoMoreCallbacks) {
    router.PressAt(PixelOf(kCarPosition));
    Frame();
    // The Destroy comes after Dispatch, so the car still hears the Drag of frame 2. It is freed at
    // the end of that same frame, and the router must then cope with a held gesture that has no
    // object.
    Frame(1, [this] { scene.Destroy(*car); });
    car = nullptr;
    Frame(2);
    EXPECT_TRUE(Pointer::IsHeld()) << "the gesture runs on without its object";
    router.Release(PixelOf(kCarPosition));
    Frame();
    EXPECT_EQ(Take(), (Lines{"1 Down Car", "2 Drag Car"})) << "nothing after the frame of the Destroy";
    EXPECT_FALSE(Pointer::IsHeld());

    // The next press starts cleanly, on whatever lies there now.
    router.PressAt(PixelOf(kCarPosition));
    router.Release(PixelOf(kCarPosition));
    Frame();
    EXPECT_TRUE(Take().empty()) << "the roof is transparent and the car is gone";
}

TEST_F(PointerRouterTest, ObjectDestroyedByItsOwnDownGetsNothingElse) {
    // A destroyed object lives on until FlushDestroyed, so the router could still reach it. It
    // must skip both the second recorder, next in line for the same Down, and the Up queued for
    // the same frame.
    car->GetComponent<PointerRecorder>()->onDown = [this](PointerRecorder& self) {
        scene.Destroy(self.GetGameObject());
    };
    car->AddComponent<PointerRecorder>("second");
    router.PressAt(PixelOf(kCarPosition));
    router.Release(PixelOf(kCarPosition)); // same frame, before the object is freed
    Frame();
    EXPECT_EQ(Take(), (Lines{"1 Down Car"}));
}

TEST_F(PointerRouterTest, PressWhileHeldEndsTheHeldGestureFirst) {
    // A release lost while the window was out of focus.
    router.PressAt(PixelOf(kCarPosition));
    Frame();
    router.MoveTo(PixelOf(kGround));
    // With no release in between, the router supplies the missing Up itself and then starts the
    // new gesture, both in frame 2. The move before it leaves no Drag, since Drag is not sent in a
    // frame that brings a new press.
    router.PressAt(PixelOf(kCarPosition));
    Frame();
    router.Release(PixelOf(kCarPosition));
    Frame();
    EXPECT_EQ(Take(), (Lines{"1 Down Car", "2 Up Car", "2 Down Car", "3 Up Car"}));
}

TEST_F(PointerRouterTest, EventsFedFromACallbackWaitForTheNextFrame) {
    car->GetComponent<PointerRecorder>()->onDown = [this](PointerRecorder&) {
        // This Release is queued while Dispatch is still running. Handled at once, it would log
        // the Up in frame 1; held back, it leaves the pointer held after frame 1 and gives "2 Up
        // Car".
        router.Release(PixelOf(kCarPosition));
    };
    router.PressAt(PixelOf(kCarPosition));
    Frame();
    EXPECT_TRUE(Pointer::IsHeld());
    Frame();
    EXPECT_EQ(Take(), (Lines{"1 Down Car", "2 Up Car"}));
}

TEST_F(PointerRouterTest, PressWithoutMainCameraIsLoggedAndReachesNobody) {
    // The camera stays enabled and only loses its tag. PixelOf still works, because the fixture
    // keeps its own pointer to it.
    camera->GetGameObject().SetTag("Untagged");
    LogCapture log;
    router.PressAt(PixelOf(kCarPosition));
    Frame();
    router.Release(PixelOf(kCarPosition));
    Frame();
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(log.Contains("no enabled camera is tagged \"MainCamera\""));
}

// Uses no fixture, so nothing installs a router here. The ASSERT also confirms that earlier tests
// left none behind.
TEST(PointerTest, ReadsReleasedAtOriginWithNoRouter) {
    ASSERT_EQ(PointerRouter::Current(), nullptr);
    EXPECT_EQ(Pointer::Position(), glm::vec2(0.0f));
    EXPECT_FALSE(Pointer::IsHeld() || Pointer::WentDownThisFrame() || Pointer::WentUpThisFrame());
}

} // namespace
} // namespace rr
