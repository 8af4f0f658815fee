/*
 * Builds small lots from plain plan structs and plays them frame by frame through pointer input,
 * without a window or the shipped level files. A test fills a LotPlan, BuildLot turns it into a
 * template tree, and the fixture's Build hands that to the GameManager, which makes it the current
 * level. Drag then presses and moves the pointer through the camera, and Steps advances the
 * physics. The constructor has to prepare preferences, camera, catalogue and GameManager first,
 * because Build and Drag depend on them.
 */
#pragma once

// A headless scene for the traffic tests: a camera looking straight down, a
// one-skin catalogue, the level flow and the level scripts, and a builder for
// small lots with their ring road. The ring follows the game's rules: lanes
// one turn radius (1.02) outside the lot edge, road pieces numbered clockwise
// from the left side (0: -x side driven +z, 1: +z side driven +x, 2: +x side
// driven -z, 3: -z side driven -x), each a strip from the edge outwards and
// past both corners, the barrier beyond the left edge on lane 3.

#include "engine/app/FrameLoop.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/ParticleOneShot.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Angles.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/timing/Time.h"
#include "game/core/GameManager.h"
#include "game/core/LevelControl.h"
#include "game/core/ObjectPooling.h"
#include "game/traffic/BarrierControl.h"
#include "game/traffic/CarControler.h"
#include "game/traffic/CarControler0.h"
#include "game/traffic/CheckCollide.h"
#include "game/traffic/CheckTurnRoad.h"
#include "game/traffic/ManMove.h"
#include "game/traffic/ObstacleVibrate.h"
#include "game/traffic/RoadControl.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace traffic_test {

// Indexed by CarPlan::length; the value becomes the z extent of the car's box and places its
// sensors.
inline constexpr float kLengths[] = {1.7f, 2.2f, 3.0f};
inline constexpr float kTurnRadius = 1.02f;
inline constexpr float kStripDepth = 3.0f;

// Position and yaw (in degrees) are local to the lot, so the lot's own scale and yaw apply on top
// of them.
struct CarPlan {
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
    int length = 0;       // 0 short, 1 medium, 2 long
    bool second = false;  // CarControler0 instead of CarControler
    float speed0 = 12.0f; // CarControler0's speed
};

struct ManPlan {
    glm::vec3 position{0.0f};
    std::vector<Routine> legs;
};

// The join's node stays at the lot's origin and only its box is offset, so center is given in lot
// coordinates.
struct JoinPlan {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
};

// The lot is centred on its origin with cells one unit wide: the default 3 by 3 has its edges at
// -1.5 and 1.5 on both axes.
struct LotPlan {
    int columns = 3;
    int rows = 3;
    std::vector<CarPlan> cars;
    std::vector<ManPlan> men;
    std::vector<glm::vec3> obstacles;
    std::vector<JoinPlan> joins;
    // When false, neither the road pieces nor the barrier are made, so a car can drive or turn
    // without the ring acting on it.
    bool ring = true;
    float scale = 1.0f;
    float yaw = 0.0f;
};

// Adds a box that is a trigger unless told otherwise; pedestrians and obstacles pass false to get
// a solid one.
inline void AddTrigger(rr::TemplateNode& node, glm::vec3 center, glm::vec3 size, bool trigger = true) {
    auto& box = node.AddComponent<rr::BoxCollider>();
    box.isTrigger = trigger;
    box.center = center;
    box.size = size;
}

inline void AddCar(rr::TemplateNode& cars, const CarPlan& plan) {
    // The name is the number of cars already there, so the first is "0" and names follow the order
    // of LotPlan::cars.
    rr::TemplateNode& car = cars.AddChild(std::to_string(cars.children.size()));
    car.tag = "Car";
    car.localPosition = plan.position;
    car.localRotation = rr::Angles::EulerToQuat({0.0f, plan.yaw, 0.0f});
    const float length = kLengths[plan.length];
    if (plan.second) {
        car.AddComponent<CarControler0>().speed = plan.speed0;
    } else {
        car.AddComponent<CarControler>();
    }
    auto& body = car.AddComponent<rr::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    AddTrigger(car, {0.0f, 0.5f, 0.0f}, {plan.second ? 1.0f : 0.9f, 1.0f, length});
    rr::TemplateNode& center = car.AddChild("Center");
    center.tag = "Car Center";
    AddTrigger(center, {0.0f, 0.5f, 0.0f}, {0.2f, 0.2f, 0.2f});
    // A car with the second controller gets its body and centre boxes but none of the four side
    // sensors.
    if (plan.second) {
        return;
    }
    struct Side {
        const char* name;
        CheckCollide::HitDirection direction;
        glm::vec3 center;
        glm::vec3 size;
    };
    // The sensors line the inside of the 0.9 wide body box without overlapping at the corners. For
    // a short car of 1.7 the side sensors run from z -0.75 to 0.75 at x 0.35 to 0.45, while the
    // front one covers z 0.75 to 0.85 and x -0.35 to 0.35. A change to one size needs the matching
    // change in the others, or one touch at a corner could reach two sensors.
    const Side sides[] = {
        {"Sensor Right", CheckCollide::HitDirection::Right, {0.4f, 0.5f, 0.0f}, {0.1f, 1.0f, length - 0.2f}},
        {"Sensor Left", CheckCollide::HitDirection::Left, {-0.4f, 0.5f, 0.0f}, {0.1f, 1.0f, length - 0.2f}},
        {"Sensor Front",
         CheckCollide::HitDirection::Front,
         {0.0f, 0.5f, length / 2 - 0.05f},
         {0.7f, 1.0f, 0.1f}},
        {"Sensor Back",
         CheckCollide::HitDirection::Back,
         {0.0f, 0.5f, -length / 2 + 0.05f},
         {0.7f, 1.0f, 0.1f}},
    };
    for (const Side& side : sides) {
        rr::TemplateNode& sensor = car.AddChild(side.name);
        sensor.AddComponent<CheckCollide>().hitDirection = side.direction;
        AddTrigger(sensor, side.center, side.size);
    }
}

// Children are grouped under fixed names. The fixture looks up "Human" by name to find
// pedestrians, so that name must stay in step with Man().
inline rr::Template BuildLot(const LotPlan& plan) {
    rr::TemplateNode root("Lot");
    root.localScale = glm::vec3(plan.scale);
    // Scale and yaw sit on the root, so cars, road and barrier turn and grow together and the
    // plan's numbers stay in unscaled lot units.
    root.localRotation = rr::Angles::EulerToQuat({0.0f, plan.yaw, 0.0f});
    // The size is written as columns then rows, for example "3x3", and names the node that holds
    // the decorations.
    const std::string size = std::to_string(plan.columns) + "x" + std::to_string(plan.rows);
    root.AddChild(size).AddChild("Decorations");
    rr::TemplateNode& cars = root.AddChild("Cars");
    for (const CarPlan& car : plan.cars) {
        AddCar(cars, car);
    }
    rr::TemplateNode& human = root.AddChild("Human");
    for (const ManPlan& man : plan.men) {
        rr::TemplateNode& node = human.AddChild(std::to_string(human.children.size()));
        node.tag = "Man";
        node.localPosition = man.position;
        node.AddComponent<ManMove>().routines = man.legs;
        AddTrigger(node, {0.0f, 0.8f, 0.0f}, {0.5f, 1.6f, 0.5f}, false);
    }
    rr::TemplateNode& obstacles = root.AddChild("Obstacles");
    for (const glm::vec3& position : plan.obstacles) {
        rr::TemplateNode& node = obstacles.AddChild(std::to_string(obstacles.children.size()));
        node.tag = "Obstacle";
        node.localPosition = position;
        node.AddComponent<ObstacleVibrate>();
        AddTrigger(node, {0.0f, 0.5f, 0.0f}, {0.8f, 1.0f, 0.8f}, false);
    }
    rr::TemplateNode& joins = root.AddChild("Joins");
    for (const JoinPlan& join : plan.joins) {
        rr::TemplateNode& node = joins.AddChild("Join " + std::to_string(joins.children.size()));
        node.tag = "Turn";
        node.AddComponent<CheckTurnRoad>();
        AddTrigger(node, join.center, join.size);
    }
    if (plan.ring) {
        const float hx = static_cast<float>(plan.columns) / 2;
        const float hz = static_cast<float>(plan.rows) / 2;
        const float d = kStripDepth;
        // Road pieces: centre and size of each side's strip.
        const glm::vec3 centers[] = {{-hx - d / 2, 1.0f, 0.0f},
                                     {0.0f, 1.0f, hz + d / 2},
                                     {hx + d / 2, 1.0f, 0.0f},
                                     {0.0f, 1.0f, -hz - d / 2}};
        // Each strip is lengthened by the depth at both ends: 2 * (1.5 + 3) = 9 for a 3 by 3 lot.
        // Neighbouring strips therefore overlap in the corner squares, and a car following its
        // lane enters the next piece before it has left the current one.
        const glm::vec3 sizes[] = {{d, 2.0f, 2 * (hz + d)},
                                   {2 * (hx + d), 2.0f, d},
                                   {d, 2.0f, 2 * (hz + d)},
                                   {2 * (hx + d), 2.0f, d}};
        rr::TemplateNode& road = root.AddChild("Road");
        for (int i = 0; i < 4; ++i) {
            rr::TemplateNode& piece = road.AddChild("Piece " + std::to_string(i));
            piece.AddComponent<RoadControl>().index = i;
            AddTrigger(piece, centers[i], sizes[i]);
        }
        rr::TemplateNode& barrier = root.AddChild("Barrier");
        // For a 3 by 3 lot this is x -5.1, z -2.52. The trigger's near side at x -4.85 lies beyond
        // the road strips, which end at -4.5, so a car has left the strips' area before its centre
        // gets there. Its z range of -3.52 to -1.52 is centred on the exit lane.
        barrier.localPosition = {-hx - 3.6f, 0.0f, -hz - kTurnRadius};
        barrier.AddComponent<BarrierControl>();
        AddTrigger(barrier, {0.0f, 1.0f, 0.0f}, {0.5f, 2.0f, 2.0f});
    }
    // The tree is moved into the template, so the node references taken above must not be used
    // after this.
    return rr::Template(std::move(root));
}

// A model template with the child "Body" the controllers copy.
inline rr::Template Model(const std::string& name, bool withAnim = false) {
    rr::TemplateNode root(name);
    rr::TemplateNode& body = root.AddChild("Body");
    body.AddChild("Wheels");
    // Only the pedestrian model asks for the extra "Anim" child; car models have "Wheels" alone.
    if (withAnim) {
        body.AddChild("Anim");
    }
    return rr::Template(std::move(root));
}

inline rr::Template Effect(const std::string& name, bool looping) {
    rr::TemplateNode root(name);
    rr::ParticleSettings settings;
    settings.looping = looping;
    // Stays silent until something plays it, unlike the crash effect, which leaves this setting at
    // its default.
    settings.playOnAwake = false;
    root.AddComponent<rr::ParticleSystem>(settings);
    return rr::Template(std::move(root));
}

// Placed where a car hits a pedestrian: four particles for half a second,
// then the effect frees itself.
inline rr::Template Crash() {
    rr::TemplateNode root("Crash");
    rr::ParticleSettings settings;
    settings.duration = 0.2f;
    // All four particles come at time 0, and the equal lifetime limits below make them end
    // together.
    settings.bursts = {{0.0f, 4}};
    settings.startLifetime = {0.5f, 0.5f};
    root.AddComponent<rr::ParticleSystem>(settings);
    root.AddComponent<rr::ParticleOneShot>();
    return rr::Template(std::move(root));
}

class TrafficFixture : public ::testing::Test {
protected:
    TrafficFixture() {
        // The console is muted for the length of a test and switched back on in the destructor.
        rr::Log::SetConsoleEnabled(false);
        // Installed before any game component is created, so preference reads and writes go to
        // this test's memory store.
        rr::Preferences::Install(&prefs);
        // A fixed seed makes random choices, such as coin amounts, repeat from run to run.
        rr::Random::InitState(7);
        rr::Scene& scene = loop.GetScene();

        rr::GameObject& camera = scene.CreateGameObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.GetTransform().SetPosition({0.0f, 20.0f, 0.0f});
        // A pitch of 90 degrees points the camera at the ground from 20 units up, which lets
        // ScreenOf map ground positions to distinct screen points for dragging.
        camera.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        camera.AddComponent<rr::Camera>();

        rr::GameObject& catalogue = scene.CreateGameObject("Catalogue");
        // Kept inactive while its lists are filled, so that activation below finds a complete
        // catalogue.
        catalogue.SetActive(false);
        auto& pool = catalogue.AddComponent<ObjectPooling>();
        pool.shortCars.push_back({{Model("Short A"), Model("Short B")}});
        pool.mediumCars.push_back({{Model("Medium A")}});
        pool.longCars.push_back({{Model("Long A")}});
        pool.mans.push_back(Model("Man 0", true));
        pool.trails.push_back(Effect("Trail 0", true));
        pool.coin = Effect("Coin", false);
        pool.bump = Effect("Bump", false);
        pool.crash = Crash();
        for (int i = 0; i < 7; ++i) {
            pool.envis.push_back({{rr::Template(rr::TemplateNode("Deco"))}});
        }
        catalogue.SetActive(true);

        rr::GameObject& flow = scene.CreateGameObject("GameManager");
        flow.AddComponent<LevelControl>();
        gm = &flow.AddComponent<GameManager>();
        // No first frame, so no level start: each test builds its own, and
        // the controller becomes the instance as the game's first frame would make it.
        gm->SetEnabled(false);
        GameManager::instance = gm;
    }

    ~TrafficFixture() override {
        // The installed pointer refers to a member of this fixture, so it is cleared here, before
        // the members are destroyed.
        rr::Preferences::Install(nullptr);
        rr::Log::SetConsoleEnabled(true);
    }

    rr::GameObject& Build(const LotPlan& plan) {
        EXPECT_TRUE(gm->BuildLevel(BuildLot(plan)));
        return *gm->curLevel;
    }

    // The index is the child's place under the level's car node, the same order as LotPlan::cars.
    rr::GameObject& CarObject(int index) const {
        return gm->cars->GetTransform().GetChild(static_cast<std::size_t>(index)).GetGameObject();
    }
    // Only for cars planned with second false; the others carry no CarControler and the lookup
    // gives null.
    CarControler& Car(int index) const { return *CarObject(index).GetComponent<CarControler>(); }
    ManMove& Man(int index) const {
        return *gm->curLevel->GetTransform()
                    .Find("Human")
                    ->GetChild(static_cast<std::size_t>(index))
                    .GetGameObject()
                    .GetComponent<ManMove>();
    }

    static glm::vec2 ScreenOf(glm::vec3 world) {
        const glm::vec3 screen = rr::Camera::Main()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    // A press on the object, a drag by delta (world units on the ground)
    // over `frames` frames, and a release unless `hold`.
    void Drag(const rr::GameObject& object, glm::vec3 delta, int frames = 3, bool hold = false) {
        rr::PointerRouter& pointer = loop.GetPointerRouter();
        const glm::vec3 from = object.GetTransform().Position();
        pointer.PressAt(ScreenOf(from));
        loop.RunFrames(1);
        for (int i = 1; i <= frames; ++i) {
            pointer.MoveTo(ScreenOf(from + delta * (static_cast<float>(i) / static_cast<float>(frames))));
            loop.RunFrames(1);
        }
        if (!hold) {
            pointer.Release(ScreenOf(from + delta));
            loop.RunFrames(1);
        }
    }

    // Ends a drag started with hold, at the pointer's present position so that no extra movement
    // is added.
    void Release() {
        loop.GetPointerRouter().Release(loop.GetPointerRouter().Position());
        loop.RunFrames(1);
    }

    // Frames of one physics step each, so each frame is one step.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            loop.RunFrame(rr::Time::kFixedStep);
        }
    }

    // Declaration order matters: prefs refers to store, and as members are destroyed in reverse,
    // the loop with its scene goes before both.
    rr::MemoryPreferenceStore store;
    rr::Preferences prefs{store};
    rr::FrameLoop loop;
    // Points to a component in the loop's scene, which owns it; it is valid only while loop lives.
    GameManager* gm = nullptr;
};

} // namespace traffic_test
