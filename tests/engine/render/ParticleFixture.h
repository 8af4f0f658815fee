/*
 * Gives the particle tests their own scene, a fixed random seed and a clock they step by hand.
 * Quiet supplies settings to adjust, Add puts a system with them into the scene, and Frame or
 * Frames then run it.
 */
#pragma once

#include "engine/base/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/timing/Time.h"

#include <gtest/gtest.h>
#include <string>

namespace rr {

inline constexpr float kFrame = 1.0f / 60.0f;

// A system that emits nothing by itself and whose particles stand still and
// live long: each test switches on only what it looks at.
inline ParticleSettings Quiet() {
    ParticleSettings s;
    s.duration = 1.0f;
    s.playOnAwake = true;
    s.startLifetime = {10.0f, 10.0f};
    s.startSpeed = {0.0f, 0.0f};
    s.startSize = {1.0f, 1.0f};
    return s;
}

class ParticleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Random::InitState(1234);
        Scene::SetCurrent(&scene);
    }
    void TearDown() override {
        // Detached before the scene member is destroyed, so no stale current scene is left for the
        // next test.
        Scene::SetCurrent(nullptr);
        Time::Reset();
    }

    ParticleSystem& Add(const ParticleSettings& settings, const std::string& name = "fx",
                        Transform* parent = nullptr) {
        return scene.CreateGameObject(name, parent).AddComponent<ParticleSystem>(settings);
    }
    void Frame(float delta = kFrame) {
        // The clock moves first so that updates see this frame's delta. Destroyed objects are
        // flushed last, so a lookup after Frame no longer finds them.
        Time::BeginFrame(delta);
        scene.RunPendingStarts();
        scene.RunUpdate();
        scene.FlushDestroyed();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    std::size_t Count(const ParticleSystem& system) const { return system.Particles().size(); }

    Scene scene;
};

} // namespace rr
