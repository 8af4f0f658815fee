/*
 * Plays the particle presets in a simulated scene and checks how they look, how long they last and
 * how much they draw. A test adds a preset's settings through the fixture, which gives back a live
 * system, then steps it frame by frame and reads its particle list. Two tests run tables of
 * presets against limits, one on the default behaviour and one on length and cost. The other two
 * follow single particles of the confetti and the coin burst, comparing their state at one frame
 * with their state some frames later.
 */
#include "game/content/ParticlePresets.h"

#include "tests/engine/render/ParticleFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

using rr::ParticleSettings;
using rr::ParticleSystem;
using ParticlePresetsTest = rr::ParticleFixture;

// The same effect set to start the moment it is added.
ParticleSettings OnAwake(ParticleSettings settings) {
    // The settings come in by value, so only this copy is changed and the caller's preset keeps
    // its own start flag.
    settings.playOnAwake = true;
    return settings;
}

// One table serves both loops and one-shots: the looping flag also decides whether the system must
// still be alive at the end.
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
        {"coin glints", ParticlePresets::CoinGlints(), false, true},
        {"bump puff", OnAwake(ParticlePresets::BumpPuff()), false, true},
        {"crash dust", ParticlePresets::CrashDust(), false, true},
        {"crash stars", ParticlePresets::CrashStars(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The system must be playing straight after being added, with no call to start it. That is
        // why the bump puff goes through OnAwake in the table, while the other presets are
        // expected to start by themselves.
        ParticleSystem& system = Add(c.settings);
        EXPECT_EQ(system.settings.looping, c.looping);
        EXPECT_EQ(system.settings.worldSpace, c.worldSpace);
        EXPECT_TRUE(system.IsPlaying());
        // The peak over the whole run is kept, because a one-shot has nothing left to count by the
        // last frame.
        std::size_t most = 0;
        for (int frame = 0; frame < 300; ++frame) {
            // Drive the trail along x like a car leaving the lot.
            system.GetTransform().SetPosition({0.05f * static_cast<float>(frame), 0, 0});
            Frame();
            most = std::max(most, Count(system));
        }
        // A peak of zero would mean the effect never drew anything, which the checks on its flags
        // could not tell.
        EXPECT_GT(most, 0u);
        EXPECT_LE(most, static_cast<std::size_t>(c.settings.maxParticles));
        EXPECT_EQ(system.IsAlive(), c.looping) << "one-shots are over after five seconds, loops go on";
        // A loop is still running here, so it is stopped before the next case adds its own system.
        system.Stop(false, true);
    }
}

// Effects of the lot play many at once on a phone's software rasteriser: each
// one-shot is over quickly and draws only a handful of quads.
TEST_F(ParticlePresetsTest, EachOneShotIsShortAndCheap) {
    struct Case {
        const char* name;
        ParticleSettings settings;
        // This bounds the life of the whole effect, from being added to its last particle fading,
        // not the life of one particle.
        float longest; // seconds until nothing is left
        std::size_t most;
    };
    const std::vector<Case> cases{
        {"coin burst", ParticlePresets::CoinBurst(), 1.1f, 16},
        {"coin glints", ParticlePresets::CoinGlints(), 0.6f, 8},
        {"bump puff", OnAwake(ParticlePresets::BumpPuff()), 0.5f, 12},
        {"crash dust", ParticlePresets::CrashDust(), 0.8f, 20},
        {"crash stars", ParticlePresets::CrashStars(), 1.0f, 12},
        {"confetti", ParticlePresets::Confetti(), 4.0f, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& system = Add(c.settings);
        std::size_t most = 0;
        float lasted = 0.0f;
        // The ten second cap lets an effect that never ends fail the check on its length instead
        // of hanging the test.
        while (system.IsAlive() && lasted < 10.0f) {
            Frame();
            // Time is counted in whole frames after each step, so the total includes the frame in
            // which the last particle went.
            lasted += rr::kFrame;
            most = std::max(most, Count(system));
        }
        EXPECT_LE(lasted, c.longest);
        EXPECT_GT(most, 0u);
        EXPECT_LE(most, c.most);
    }
}

// The win's confetti: paper strips in several colours, each turning its own
// way and tumbling out of step with the others, swaying as they fall.
TEST_F(ParticlePresetsTest, ConfettiIsSpinningTumblingStripsOfSeveralColours) {
    ParticleSystem& confetti = Add(ParticlePresets::Confetti());
    EXPECT_EQ(confetti.settings.sprite, rr::ParticleSprite::Square);
    EXPECT_LT(confetti.settings.aspect, 1.0f) << "strips, not squares";
    Frames(10);
    std::vector<float> before;
    std::set<std::vector<float>> colours;
    for (const rr::Particle& particle : confetti.Particles()) {
        // Rotations are kept by position in the list and compared with the same positions 30
        // frames later. This relies on the confetti keeping its order and losing no strip in
        // between, so a much shorter lifetime in the preset would upset the test.
        before.push_back(particle.rotation);
        // The set keeps one entry for each distinct red, green and blue triple, so its size is the
        // number of colours in use. Alpha is left out, as a fading strip would otherwise count as
        // a new colour.
        colours.insert({particle.colour.r, particle.colour.g, particle.colour.b});
    }
    EXPECT_GE(colours.size(), 5u);
    Frames(30);
    int clockwise = 0;
    int anticlockwise = 0;
    std::set<int> facings; // flip phase in tenths of a turn
    for (std::size_t i = 0; i < before.size(); ++i) {
        // The sign gives the direction, and only a change of more than 1 is counted. A strip at -3
        // adds one to clockwise, while one at 0.4 adds nothing to either side, so nearly still
        // strips cannot make up the numbers.
        const float turned = confetti.Particles()[i].rotation - before[i];
        (turned < 0.0f ? clockwise : anticlockwise) += std::abs(turned) > 1.0f ? 1 : 0;
        const float flip = confetti.Particles()[i].flip;
        // Taking away the floor leaves the part of a turn, also for negative values: 2.37 gives
        // 0.37 and falls in tenth 3, and -0.25 gives 0.75 and falls in tenth 7. Strips flipping in
        // step would share one or two tenths.
        facings.insert(static_cast<int>((flip - std::floor(flip)) * 10.0f));
    }
    EXPECT_GT(clockwise, 10);
    EXPECT_GT(anticlockwise, 10);
    EXPECT_GE(facings.size(), 8u) << "out of step";
    EXPECT_GT(confetti.settings.flutter, 0.0f);
}

// Coins tossed from a car: they rise, turn over and fall back down.
TEST_F(ParticlePresetsTest, CoinsTumbleAlongAnArc) {
    ParticleSystem& coins = Add(ParticlePresets::CoinBurst());
    EXPECT_EQ(coins.settings.sprite, rr::ParticleSprite::Coin);
    Frame();
    ASSERT_FALSE(coins.Particles().empty());
    // This is a copy, not a reference, because the following frames change the list and the
    // starting height and flip are needed at the end.
    const rr::Particle first = coins.Particles().front();
    float highest = first.position.y;
    float last = highest;
    // At sixty frames a second, 40 frames are about two thirds of a second, long enough for the
    // toss to pass its peak and start to fall.
    for (int frame = 0; frame < 40 && !coins.Particles().empty(); ++frame) {
        Frame();
        last = coins.Particles().front().position.y;
        highest = std::max(highest, last);
    }
    EXPECT_GT(highest, first.position.y + 0.5f) << "thrown up";
    // The last height is compared with the peak and not with the start, so a coin still above the
    // car passes as long as it has dropped 0.3 from its highest point.
    EXPECT_LT(last, highest - 0.3f) << "and falling back";
    EXPECT_GT(coins.Particles().front().flip - first.flip, 1.0f) << "turned over more than once";
}

} // namespace
