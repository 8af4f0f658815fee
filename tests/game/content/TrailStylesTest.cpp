/*
 * Checks the particle settings of every trail style, once by running them and once by comparing
 * them. The first test adds a live system per style through the particle fixture, lets it stand,
 * then drives it and records particle counts and heights. The second needs no scene: it reduces
 * each style to a list of numbers and compares all pairs.
 */
#include "game/content/TrailStyles.h"

#include "tests/engine/render/ParticleFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using rr::ParticleSettings;
using rr::ParticleSystem;
using TrailStylesTest = rr::ParticleFixture;

TEST_F(TrailStylesTest, EveryTrailFollowsADrivingCarAtRideHeightAndNoneWhileItStands) {
    for (int style = 0; style < TrailStyles::kStyles; ++style) {
        SCOPED_TRACE(std::string(TrailStyles::Name(style)));
        const ParticleSettings settings = TrailStyles::Settings(style);
        EXPECT_TRUE(settings.worldSpace) << "the trail stays where the car was";
        ParticleSystem& system = Add(settings);
        // Emission has to come from movement, so thirty frames on the spot may not produce a
        // single particle.
        Frames(30);
        EXPECT_EQ(Count(system), 0u) << "a parked car leaves nothing";
        std::size_t most = 0;
        // Both start values lie beyond the expected range, so the first fresh particle replaces
        // them. If none were ever seen, highest would stay at -10 and fail below.
        float lowest = 10.0f;
        float highest = -10.0f;
        for (int frame = 0; frame < 120; ++frame) {
            // 12 units a second, a car's speed on the lot.
            system.GetTransform().SetPosition({0.2f * static_cast<float>(frame), 0.0f, 0.0f});
            Frame();
            most = std::max(most, Count(system));
            for (const rr::Particle& particle : system.Particles()) {
                // Only newborn particles are measured, since older ones may have drifted or
                // fallen. The low mark is a particle's bottom edge, the high mark its centre.
                if (particle.age < 0.05f) {
                    lowest = std::min(lowest, particle.position.y - 0.5f * particle.size);
                    highest = std::max(highest, particle.position.y);
                }
            }
        }
        EXPECT_GT(most, 20u);
        EXPECT_LT(most, static_cast<std::size_t>(settings.maxParticles)) << "never clipped by the cap";
        EXPECT_GT(highest, 0.0f);
        EXPECT_GT(lowest, -0.1f) << "fresh particles are not buried in the ground";
        EXPECT_LT(highest, 0.8f) << "and not above the car's roof";
        system.Stop(false, true);
    }
}

TEST(TrailStylesSet, NoTwoTrailsLookTheSame) {
    // Two styles with the same sprite, colours and colour curve would show
    // the player the same trail twice.
    auto look = [](int style) {
        const ParticleSettings s = TrailStyles::Settings(style);
        // Flattening the settings into one list lets a single vector comparison decide, and a
        // differing number of colours or keys counts as a difference too. Alpha is left out.
        std::vector<float> values{static_cast<float>(s.sprite), s.startSize.min, s.startSize.max};
        for (const glm::vec4& colour : s.startColour.palette) {
            values.insert(values.end(), {colour.r, colour.g, colour.b});
        }
        for (const rr::ColourKey& key : s.colourOverLife.keys) {
            values.insert(values.end(), {key.time, key.colour.r, key.colour.g, key.colour.b});
        }
        return values;
    };
    for (int a = 0; a < TrailStyles::kStyles; ++a) {
        // Starting at a + 1 visits each pair once and keeps a style from being compared with
        // itself.
        for (int b = a + 1; b < TrailStyles::kStyles; ++b) {
            EXPECT_NE(look(a), look(b)) << TrailStyles::Name(a) << " and " << TrailStyles::Name(b);
        }
    }
}

} // namespace
