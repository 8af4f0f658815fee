// One frame of particle updates for a busy screen: 20 systems, each held at
// 200 live particles (100 per second living 2 s), with gravity, drag, colour
// and size over life, drifting round a circle so world-space emission has to
// place every new particle along the move. Arg 1: world space, 0: local.

#include "engine/base/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/timing/Time.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace rr {
namespace {

constexpr int kSystems = 20;
constexpr int kParticlesEach = 200;
constexpr float kFrame = 1.0f / 60.0f;

ParticleSettings Busy(bool worldSpace) {
    ParticleSettings s;
    s.looping = true;
    s.duration = 1.0f;
    s.startLifetime = {2.0f, 2.0f};
    s.startSpeed = {1.0f, 3.0f};
    s.startSize = {0.1f, 0.3f};
    s.startColour.palette = {{1, 0.8f, 0.2f, 1}, {0.3f, 0.7f, 1, 1}, {1, 0.3f, 0.4f, 1}};
    s.gravityModifier = 0.3f;
    s.drag = 0.5f;
    s.emissionRate = static_cast<float>(kParticlesEach) / 2.0f;
    s.shape.type = EmitterShapeType::Cone;
    s.shape.radius = 0.2f;
    s.shape.angle = 30.0f;
    s.worldSpace = worldSpace;
    s.colourOverLife = ColourGradient{{{0.0f, {1, 1, 1, 1}}, {0.7f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}}};
    s.sizeOverLife = FloatCurve{{{0.0f, 0.2f}, {0.2f, 1.0f}, {1.0f, 0.5f}}};
    s.maxParticles = kParticlesEach;
    return s;
}

void BM_ParticlesUpdate(benchmark::State& state) {
    const bool worldSpace = state.range(0) != 0;
    Time::Reset();
    Random::InitState(1);
    Scene scene;
    Scene::SetCurrent(&scene);
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < kSystems; ++i) {
        systems.push_back(&scene.CreateGameObject("fx").AddComponent<ParticleSystem>(Busy(worldSpace)));
    }
    int frame = 0;
    const auto runFrame = [&] {
        Time::BeginFrame(kFrame);
        const float angle = static_cast<float>(frame++) * kFrame;
        for (int i = 0; i < kSystems; ++i) {
            const float phase = angle + static_cast<float>(i);
            systems[static_cast<std::size_t>(i)]->GetTransform().SetPosition(
                {3.0f * std::sin(phase), 0.0f, 3.0f * std::cos(phase)});
        }
        scene.RunPendingStarts();
        scene.RunUpdate();
    };
    for (int i = 0; i < 180; ++i) {
        runFrame(); // three seconds: every system full
    }
    for (auto _ : state) {
        runFrame();
    }
    std::size_t live = 0;
    for (const ParticleSystem* system : systems) {
        live += system->Particles().size();
    }
    state.counters["particles"] = static_cast<double>(live);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(live));
    Scene::SetCurrent(nullptr);
}
BENCHMARK(BM_ParticlesUpdate)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace rr
