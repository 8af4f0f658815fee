// One physics step of a crowded lot: 400 kinematic car volumes (1×1×2) in a
// 20×20 grid, each nudged every step so that neighbours keep entering and
// leaving each other, among 50 static triggers (four road strips round the
// lot and 46 obstacles inside it). Events go to a counting component on every
// object, so delivery is part of the cost.

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <vector>

namespace rr {
namespace {

constexpr int kGrid = 20;
constexpr float kSpacingX = 1.2f; // 0.2 between neighbours at rest
constexpr float kSpacingZ = 2.2f;
constexpr float kSway = 0.15f; // neighbours swing towards each other and overlap
constexpr float kStep = 0.02f;

class EventCounter : public ComponentOf<EventCounter> {
public:
    void OnTriggerEnter(Collider&) override { ++sEvents; }
    void OnTriggerStay(Collider&) override { ++sEvents; }
    void OnTriggerExit(Collider&) override { ++sEvents; }
    inline static std::int64_t sEvents = 0;
};

GameObject& AddVolume(Scene& scene, glm::vec3 position, glm::vec3 size) {
    GameObject& object = scene.CreateGameObject("volume");
    object.GetTransform().SetPosition(position);
    auto& box = object.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    object.AddComponent<EventCounter>();
    return object;
}

void BM_StepCrowdedLot(benchmark::State& state) {
    Scene scene;
    PhysicsWorld world;
    Scene::SetCurrent(&scene);
    PhysicsWorld::SetCurrent(&world);

    std::vector<Transform*> cars;
    std::vector<glm::vec3> homes;
    for (int row = 0; row < kGrid; ++row) {
        for (int column = 0; column < kGrid; ++column) {
            const glm::vec3 home(static_cast<float>(column) * kSpacingX, 0.5f,
                                 static_cast<float>(row) * kSpacingZ);
            GameObject& car = AddVolume(scene, home, glm::vec3(1, 1, 2));
            car.AddComponent<Rigidbody>().isKinematic = true;
            cars.push_back(&car.GetTransform());
            homes.push_back(home);
        }
    }
    const float width = static_cast<float>(kGrid - 1) * kSpacingX;
    const float depth = static_cast<float>(kGrid - 1) * kSpacingZ;
    // Road strips along the four sides, reaching into the outer cars.
    AddVolume(scene, glm::vec3(width / 2, 0.5f, -1.2f), glm::vec3(width + 4, 1, 1));
    AddVolume(scene, glm::vec3(width / 2, 0.5f, depth + 1.2f), glm::vec3(width + 4, 1, 1));
    AddVolume(scene, glm::vec3(-0.8f, 0.5f, depth / 2), glm::vec3(1, 1, depth + 4));
    AddVolume(scene, glm::vec3(width + 0.8f, 0.5f, depth / 2), glm::vec3(1, 1, depth + 4));
    // Obstacles on a fixed scatter of cells, between two cars of a row.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 46; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int column = static_cast<int>(seed >> 8) % (kGrid - 1);
        const int row = static_cast<int>(seed >> 20) % kGrid;
        AddVolume(scene,
                  glm::vec3((static_cast<float>(column) + 0.5f) * kSpacingX, 0.5f,
                            static_cast<float>(row) * kSpacingZ),
                  glm::vec3(0.6f, 1, 0.6f));
    }

    int step = 0;
    const auto moveCars = [&] {
        const float phase = static_cast<float>(step) * 0.35f;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            // Odd and even columns swing in opposition: neighbours meet and part.
            const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
            const float sway = kSway * std::sin(phase + 0.1f * static_cast<float>(i / kGrid));
            cars[i]->SetPosition(homes[i] + glm::vec3(sign * sway, 0, 0.5f * sway));
        }
        ++step;
    };
    for (int i = 0; i < 10; ++i) { // reach a steady contact set first
        moveCars();
        world.Step(kStep);
    }
    EventCounter::sEvents = 0;
    std::int64_t contacts = 0;
    for (auto _ : state) {
        moveCars();
        world.Step(kStep);
        contacts += static_cast<std::int64_t>(world.ContactCount());
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["colliders"] = static_cast<double>(world.ColliderCount());
    state.counters["contacts/step"] = static_cast<double>(contacts) / steps;
    state.counters["events/step"] = static_cast<double>(EventCounter::sEvents) / steps;
    PhysicsWorld::SetCurrent(nullptr);
    Scene::SetCurrent(nullptr);
}
BENCHMARK(BM_StepCrowdedLot)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace rr
