#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace rr::test {

using Lines = std::vector<std::string>;

inline constexpr float kStep = 0.02f;

// Table cases print as their name when a parameterised test fails (bring it
// into the cases' namespace with `using rr::test::PrintTo;`).
template <class Case>
requires requires(const Case& c) {
    c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The timeline every TriggerRecorder writes to, and the step it stamps.
struct Timeline {
    Lines lines;
    int step = 0;
};
inline Timeline* gTimeline = nullptr;

// Logs "<step> Enter <own object> <other object>" (and Stay, Exit).
class TriggerRecorder : public ComponentOf<TriggerRecorder> {
public:
    void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
    void OnTriggerStay(Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(Collider& other) override { Note("Exit", other); }

private:
    void Note(const char* event, Collider& other) {
        if (gTimeline != nullptr) {
            gTimeline->lines.push_back(std::to_string(gTimeline->step) + " " + event + " " +
                                       GetGameObject().Name() + " " + other.GetGameObject().Name());
        }
    }
};

// A Scene and a PhysicsWorld made current, with helpers to build volumes and
// step the world while stamping the timeline.
class PhysicsFixture : public ::testing::Test {
public:
    void SetUp() override {
        Scene::SetCurrent(&scene);
        PhysicsWorld::SetCurrent(&world);
        gTimeline = &timeline;
    }
    void TearDown() override {
        gTimeline = nullptr;
        PhysicsWorld::SetCurrent(nullptr);
        Scene::SetCurrent(nullptr);
    }

    // An object with a BoxCollider and a TriggerRecorder.
    GameObject& Volume(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger,
                       Transform* parent = nullptr) {
        GameObject& object = scene.CreateGameObject(name, parent);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        object.AddComponent<TriggerRecorder>();
        return object;
    }
    // A Volume that is its own kinematic body.
    GameObject& KinematicVolume(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger) {
        GameObject& object = Volume(name, position, size, trigger);
        object.AddComponent<Rigidbody>().isKinematic = true;
        return object;
    }
    // A solid box that is its own dynamic body.
    GameObject& DynamicBox(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
                           float mass = 1.0f) {
        GameObject& object = Volume(name, position, size, false);
        object.AddComponent<Rigidbody>().mass = mass;
        return object;
    }

    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            ++timeline.step;
            world.Step(kStep);
        }
    }
    // Steps until done() holds or limit steps have run; returns the steps run.
    int StepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return i;
            }
            Step();
        }
        return limit;
    }
    Lines Take() { return std::exchange(timeline.lines, {}); }

    Timeline timeline;
    Scene scene;
    PhysicsWorld world; // destroyed before the scene: every collider goes inert
};

// Checks that a timeline is well formed for every (self, other) direction:
// Enter only when apart, Stay and Exit only when together. Returns the first
// violation, or "" when there is none.
inline std::string TimelineViolation(const Lines& lines) {
    std::map<std::string, bool> together;
    for (const std::string& line : lines) {
        const std::size_t first = line.find(' ');
        const std::size_t second = line.find(' ', first + 1);
        const std::string event = line.substr(first + 1, second - first - 1);
        const std::string pair = line.substr(second + 1);
        bool& in = together[pair];
        if (event == "Enter") {
            if (in) {
                return "Enter while together: " + line;
            }
            in = true;
        } else {
            if (!in) {
                return event + " while apart: " + line;
            }
            in = event == "Stay";
        }
    }
    return "";
}

} // namespace rr::test
