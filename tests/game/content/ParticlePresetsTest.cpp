#include "game/content/ParticlePresets.h"

#include "tests/engine/render/ParticleFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using rr::ParticleSettings;
using rr::ParticleSystem;
using ParticlePresetsTest = rr::ParticleFixture;

TEST_F(ParticlePresetsTest, EachPresetProducesItsEffect) {
    struct Case {
        const char* name;
        ParticleSettings settings;
        bool looping;
        bool worldSpace;
    };
    const std::vector<Case> cases{
        {"coin burst", ParticlePresets::CoinBurst(), false, true},
        {"car trail", ParticlePresets::CarTrail({0.9f, 0.9f, 1.0f, 0.8f}), true, true},
        {"confetti", ParticlePresets::Confetti(), false, true},
        {"sparkles", ParticlePresets::Sparkles(), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& system = Add(c.settings);
        EXPECT_EQ(system.settings.looping, c.looping);
        EXPECT_EQ(system.settings.worldSpace, c.worldSpace);
        EXPECT_TRUE(system.IsPlaying());
        std::size_t most = 0;
        for (int frame = 0; frame < 300; ++frame) {
            // Drive the trail along x like a car leaving the lot.
            system.GetTransform().SetPosition({0.05f * static_cast<float>(frame), 0, 0});
            Frame();
            most = std::max(most, Count(system));
        }
        EXPECT_GT(most, 0u);
        EXPECT_LE(most, static_cast<std::size_t>(c.settings.maxParticles));
        EXPECT_EQ(system.IsAlive(), c.looping) << "one-shots are over after five seconds, loops go on";
        system.Stop(false, true);
    }
}

} // namespace
