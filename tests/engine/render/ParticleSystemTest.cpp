/*
 * Runs ParticleSystem in a scene stepped by hand and checks emission, ageing, playback control,
 * spaces, shapes and repeatability. A test usually starts from Quiet, changes the settings it
 * looks at, adds a system and steps frames or calls Emit, then reads the live particles. Quiet's
 * ten-second lifetime outlasts these runs, so unless a test shortens it the live count equals the
 * number emitted. Systems added in a loop stay in the scene until the test ends, which is why
 * several cases stop and empty theirs. The curve test needs no scene.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Angles.h"
#include "engine/scene/Scene.h"
#include "engine/timing/Time.h"
#include "tests/engine/render/ParticleFixture.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rr {
namespace {

using ParticleSystemTest = ParticleFixture;

TEST_F(ParticleSystemTest, BurstsFireOnceWhenTheCycleClockPassesThem) {
    ParticleSettings settings = Quiet();
    settings.bursts = {{0.0f, 3}, {0.5f, 5}, {1.0f, 7}};
    ParticleSystem& system = Add(settings);
    struct Step {
        int frame; // total frames run so far
        std::size_t count;
    };
    // A burst at the very end of a one-shot cycle still fires, and nothing repeats.
    int run = 0;
    // Thirty frames make 0.5 s, but summed steps of 1/60 may land just short of it or past it, so
    // the checks sit at frames 29 and 31, and likewise at 59 and 61 around the cycle's end. The
    // total goes from 3 to 3 + 5 = 8 and then to 8 + 7 = 15.
    for (const Step step : {Step{1, 3}, Step{29, 3}, Step{31, 8}, Step{59, 8}, Step{61, 15}, Step{150, 15}}) {
        Frames(step.frame - run);
        run = step.frame;
        EXPECT_EQ(Count(system), step.count) << "after frame " << step.frame;
    }
    // At 2.5 s the one-second cycle is long over while the ten-second particles live on, so
    // emitting and being alive must be told apart.
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsAlive());
}

TEST_F(ParticleSystemTest, LoopingRepeatsBurstsEveryCycle) {
    ParticleSettings settings = Quiet();
    settings.duration = 0.5f;
    settings.looping = true;
    settings.bursts = {{0.25f, 2}};
    ParticleSystem& system = Add(settings);
    struct Step {
        int frame;
        std::size_t count;
    };
    int run = 0;
    // A cycle is 30 frames long with its burst halfway, so bursts are due near frames 15, 45, 75
    // and 105. The checks keep clear of those frames.
    for (const Step step : {Step{10, 0}, Step{18, 2}, Step{40, 2}, Step{48, 4}, Step{78, 6}, Step{120, 8}}) {
        Frames(step.frame - run);
        run = step.frame;
        EXPECT_EQ(Count(system), step.count) << "after frame " << step.frame;
    }
    EXPECT_TRUE(system.IsEmitting());
    // One long step spanning two whole cycles fires each cycle's burst.
    system.Simulate(1.0f);
    // Time goes from 2 s to 3 s, past the bursts due at 2.25 s and 2.75 s: 8 + 2 + 2 = 12.
    EXPECT_EQ(Count(system), 12u);
}

TEST_F(ParticleSystemTest, RateTimesTimeGivesTheCount) {
    struct Case {
        float rate;
        float delta;
        int frames;
    };
    for (const Case c : {Case{10.0f, kFrame, 60}, Case{30.0f, kFrame, 60}, Case{45.0f, 1.0f / 30.0f, 30},
                         Case{100.0f, kFrame, 30}, Case{7.5f, 0.1f, 8}}) {
        ParticleSettings settings = Quiet();
        settings.duration = 5.0f;
        settings.emissionRate = c.rate;
        ParticleSystem& system = Add(settings);
        for (int i = 0; i < c.frames; ++i) {
            Frame(c.delta);
        }
        const float expected = c.rate * c.delta * static_cast<float>(c.frames);
        // 100 per second over 30 frames of 1/60 s is 50, and 7.5 per second over 8 frames of 0.1 s
        // is 6. The slack of one covers a particle due right at the end of the last frame.
        EXPECT_NEAR(static_cast<float>(Count(system)), expected, 1.0f) << c.rate << "/s";
        // The system stays in the scene while the next case runs, so it is stopped and emptied.
        // The first argument leaves child systems out.
        system.Stop(false, true);
    }
}

TEST_F(ParticleSystemTest, ParticlesDueInsideALongFrameAreAgedFromWhenTheyWereDue) {
    ParticleSettings settings = Quiet();
    settings.emissionRate = 40.0f;
    settings.startSpeed = {1.0f, 1.0f};
    // A cone with no angle and no radius shoots straight up from one point, so height depends on
    // age alone.
    settings.shape.type = EmitterShapeType::Cone;
    settings.shape.angle = 0.0f;
    settings.shape.radius = 0.0f;
    ParticleSystem& system = Add(settings);
    Frame(0.25f);
    ASSERT_EQ(Count(system), 10u);
    // Oldest first, one every 1/40 s, each as far up as its age: an even column, not a clump.
    for (std::size_t i = 0; i < 10; ++i) {
        const Particle& particle = system.Particles()[i];
        // Particle i was due at 0.025 x (i + 1) s. The first has therefore aged 0.225 s, and the
        // tenth is due just as the frame ends and has age 0.
        EXPECT_NEAR(particle.age, 0.25f - 0.025f * static_cast<float>(i + 1), 1e-4f) << i;
        EXPECT_NEAR(particle.position.y, particle.age, 1e-4f) << i;
    }
}

TEST_F(ParticleSystemTest, ParticlesExpireWhenTheirLifetimeIsUp) {
    ParticleSettings settings = Quiet();
    settings.duration = 0.1f;
    settings.startLifetime = {0.3f, 0.7f};
    settings.bursts = {{0.0f, 50}};
    ParticleSystem& system = Add(settings);
    Frame();
    ASSERT_EQ(Count(system), 50u);
    float longest = 0.0f;
    for (const Particle& particle : system.Particles()) {
        EXPECT_GE(particle.lifetime, 0.3f);
        EXPECT_LE(particle.lifetime, 0.7f);
        longest = std::max(longest, particle.lifetime);
    }
    std::size_t previous = Count(system);
    // The only burst has fired, so the count can only fall. Together with the frame above, 51
    // frames reach 0.85 s, past the longest possible lifetime of 0.7 s.
    for (int frame = 0; frame < 50; ++frame) {
        Frame();
        EXPECT_LE(Count(system), previous);
        previous = Count(system);
        for (const Particle& particle : system.Particles()) {
            ASSERT_LT(particle.age, particle.lifetime) << "an expired particle is never reported";
        }
    }
    EXPECT_EQ(Count(system), 0u) << "all gone after the longest lifetime " << longest;
    EXPECT_FALSE(system.IsAlive());
    EXPECT_FALSE(system.IsPlaying()) << "a finished one-shot stops by itself";
}

TEST(ParticleCurvesTest, GradientAndCurveInterpolateBetweenKeysAndHoldOutside) {
    const ColourGradient gradient{{{0.2f, {1, 0, 0, 1}}, {0.6f, {0, 1, 0, 1}}, {1.0f, {0, 0, 1, 0}}}};
    const FloatCurve curve{{{0.0f, 0.0f}, {0.5f, 2.0f}, {1.0f, 1.0f}}};
    struct Case {
        float time;
        glm::vec4 colour;
        float value;
    };
    // At 0.4 the gradient is halfway between its keys at 0.2 and 0.6, and the curve is four fifths
    // up its rise to 2, so 1.6. At 0.8 the curve has fallen three fifths of the way from 2 to 1,
    // so 1.4. Times -1 and 2 lie outside the keys and take the end values.
    for (const Case c : {Case{-1.0f, {1, 0, 0, 1}, 0.0f}, Case{0.0f, {1, 0, 0, 1}, 0.0f},
                         Case{0.2f, {1, 0, 0, 1}, 0.8f}, Case{0.4f, {0.5f, 0.5f, 0, 1}, 1.6f},
                         Case{0.6f, {0, 1, 0, 1}, 1.8f}, Case{0.8f, {0, 0.5f, 0.5f, 0.5f}, 1.4f},
                         Case{1.0f, {0, 0, 1, 0}, 1.0f}, Case{2.0f, {0, 0, 1, 0}, 1.0f}}) {
        const glm::vec4 colour = gradient.Evaluate(c.time);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(colour[k], c.colour[k], 1e-5f) << "t=" << c.time << " channel " << k;
        }
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f) << "t=" << c.time;
    }
    EXPECT_EQ(ColourGradient{}.Evaluate(0.5f), glm::vec4(1.0f)) << "no keys: leaves the start colour";
    EXPECT_EQ(FloatCurve{}.Evaluate(0.5f), 1.0f) << "no keys: leaves the start size";
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheirCurvesOverLife) {
    ParticleSettings settings = Quiet();
    settings.startLifetime = {2.0f, 2.0f};
    settings.startSize = {0.5f, 0.5f};
    // Equal ends pin the start colour, so its product with the gradient can be predicted.
    settings.startColour.min = settings.startColour.max = {1.0f, 0.5f, 1.0f, 1.0f};
    settings.colourOverLife = ColourGradient{{{0.0f, {1, 1, 1, 1}}, {1.0f, {0, 1, 0, 0}}}};
    settings.sizeOverLife = FloatCurve{{{0.0f, 1.0f}, {1.0f, 3.0f}}};
    settings.bursts = {{0.0f, 1}};
    ParticleSystem& system = Add(settings);
    Frames(60); // age 1 s: half of its life
    ASSERT_EQ(Count(system), 1u);
    const Particle& particle = system.Particles().front();
    EXPECT_NEAR(particle.age, 1.0f, 1e-4f);
    // Halfway, the gradient gives (0.5, 1, 0.5, 0.5), and times the start colour (1, 0.5, 1, 1)
    // that is 0.5 in each channel. The size curve gives 2 there, which doubles the start size of
    // 0.5 to 1.
    const glm::vec4 expected(0.5f, 0.5f, 0.5f, 0.5f); // start colour times the halfway key blend
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(particle.colour[k], expected[k], 1e-4f) << k;
    }
    EXPECT_NEAR(particle.size, 0.5f * 2.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, StopLetsLiveParticlesFinishAndClearEmptiesAtOnce) {
    ParticleSettings settings = Quiet();
    settings.looping = true;
    settings.emissionRate = 20.0f;
    settings.startLifetime = {1.0f, 1.0f};
    for (const bool clear : {false, true}) {
        ParticleSystem& system = Add(settings);
        Frames(30);
        const std::size_t out = Count(system);
        // Half a second at 20 per second makes about ten. Nine allows for one due right at the
        // end.
        ASSERT_GE(out, 9u);
        system.Stop(true, clear);
        EXPECT_FALSE(system.IsPlaying());
        EXPECT_FALSE(system.IsEmitting());
        if (clear) {
            EXPECT_EQ(Count(system), 0u);
            EXPECT_FALSE(system.IsAlive());
            continue;
        }
        EXPECT_TRUE(system.IsAlive());
        // The oldest particle was born near 0.05 s and lives 1 s. After these 18 frames the time
        // is 0.8 s and none has expired. After 30 more it is 1.3 s, so those born before 0.3 s are
        // gone and later ones remain. After the last 20 it is about 1.63 s, past the final expiry
        // near 1.5 s.
        Frames(18);
        EXPECT_EQ(Count(system), out) << "nothing new, nothing old enough to go yet";
        Frames(30);
        EXPECT_LT(Count(system), out);
        EXPECT_GT(Count(system), 0u) << "the last ones are still finishing";
        Frames(20);
        EXPECT_EQ(Count(system), 0u);
        EXPECT_FALSE(system.IsAlive());
    }
}

TEST_F(ParticleSystemTest, PlayWhileEmittingKeepsTheClockAndAfterTheEndRestarts) {
    ParticleSettings settings = Quiet();
    settings.bursts = {{0.0f, 4}};
    ParticleSystem& system = Add(settings);
    Frames(30);
    const float halfway = system.PlaybackTime();
    system.Play();
    Frame();
    EXPECT_GT(system.PlaybackTime(), halfway) << "Play on a running cycle changes nothing";
    // A restart would have fired the burst at time 0 again and shown 8.
    EXPECT_EQ(Count(system), 4u);
    Frames(40); // the one-shot cycle is over, its particles still live
    // This is frame 71, past the 60 frames of one cycle, so the next Play starts from the
    // beginning.
    EXPECT_FALSE(system.IsEmitting());
    system.Play();
    Frame();
    EXPECT_EQ(Count(system), 8u) << "a fresh cycle bursts again; the first particles carry on";
}

TEST_F(ParticleSystemTest, PlayOnAwakeAndDisablingClears) {
    ParticleSettings settings = Quiet();
    settings.playOnAwake = false;
    ParticleSystem& idle = Add(settings, "idle");
    EXPECT_FALSE(idle.IsPlaying());

    settings.playOnAwake = true;
    settings.bursts = {{0.0f, 5}};
    ParticleSystem& eager = Add(settings, "eager");
    EXPECT_TRUE(eager.IsPlaying()) << "playing as soon as it is added to an active object";
    Frame();
    EXPECT_EQ(Count(eager), 5u);
    EXPECT_EQ(Count(idle), 0u);

    // Deactivating ends the run and drops its particles. Activating again acts like the first
    // awake, so playOnAwake starts a new run and the burst at time 0 fires once more.
    eager.GetGameObject().SetActive(false);
    EXPECT_EQ(Count(eager), 0u) << "a pooled effect comes back empty";
    EXPECT_FALSE(eager.IsPlaying());
    eager.GetGameObject().SetActive(true);
    EXPECT_TRUE(eager.IsPlaying());
    Frame();
    EXPECT_EQ(Count(eager), 5u);
}

TEST_F(ParticleSystemTest, AZeroDurationWarnsAndStillRunsShortCycles) {
    ParticleSettings settings = Quiet();
    settings.duration = 0.0f;
    settings.looping = true;
    settings.bursts = {{0.0f, 1}};
    // The warning is given while the system is being added, so the capture has to exist before
    // Add.
    LogCapture log;
    ParticleSystem& system = Add(settings, "broken");
    EXPECT_TRUE(log.Contains("'broken': duration"));
    Frame(); // must return: cycles of 1 ms, one burst each
    // A frame of 16.7 ms holds cycle starts at 0, 1 and so on up to 16 ms, which makes 17 bursts.
    // Rounding may push the last one into the next frame, so 16 passes too.
    EXPECT_GE(Count(system), 16u);
    EXPECT_LE(Count(system), 17u);
}

// Play, Stop, Clear and IsAlive reach down the transform hierarchy by default, and passing false
// as the first argument limits them to the system itself. The outsider has no parent here, so it
// shows that the call does not spread to unrelated systems.
TEST_F(ParticleSystemTest, ChildSystemsFollowTheParentUnlessToldNot) {
    ParticleSettings settings = Quiet();
    settings.playOnAwake = false;
    settings.bursts = {{0.0f, 2}};
    ParticleSystem& parent = Add(settings, "parent");
    ParticleSystem& child = Add(settings, "child", &parent.GetTransform());
    ParticleSystem& grandchild = Add(settings, "grandchild", &child.GetTransform());
    ParticleSystem& outsider = Add(settings, "outsider");
    const std::vector<ParticleSystem*> family{&parent, &child, &grandchild};

    parent.Play();
    for (const ParticleSystem* system : family) {
        EXPECT_TRUE(system->IsPlaying()) << system->GetGameObject().Name();
    }
    EXPECT_FALSE(outsider.IsPlaying());
    Frame();
    for (const ParticleSystem* system : family) {
        EXPECT_EQ(Count(*system), 2u) << system->GetGameObject().Name();
    }

    parent.Stop();
    for (const ParticleSystem* system : family) {
        EXPECT_FALSE(system->IsPlaying()) << system->GetGameObject().Name();
    }
    // Stop without its clear flag left the particles alive, so clearing the parent alone empties
    // it while the two systems below still hold two each.
    parent.Clear(false);
    EXPECT_EQ(Count(parent), 0u);
    EXPECT_FALSE(parent.IsAlive(false));
    EXPECT_TRUE(parent.IsAlive()) << "children still have particles";
    parent.Clear();
    EXPECT_FALSE(parent.IsAlive());

    parent.Play(false);
    EXPECT_TRUE(parent.IsPlaying());
    EXPECT_FALSE(child.IsPlaying());
    EXPECT_FALSE(grandchild.IsPlaying());
    child.Play();
    EXPECT_TRUE(grandchild.IsPlaying()) << "a child plays its own children";

    parent.Stop(true, true);
    for (const ParticleSystem* system : family) {
        EXPECT_FALSE(system->IsAlive(false)) << system->GetGameObject().Name();
    }
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAndLocalOnesMoveWithTheObject) {
    struct Case {
        bool worldSpace;
        glm::vec3 storedAfterMove; // Particles()[0].position once the object has moved
        glm::vec3 seenAfterMove;   // where it is drawn, in world space
    };
    // The world-space particle keeps the emitter's position at birth, (2, 0, 0). The local one is
    // stored at the object's origin, so the moved transform carries it to (7, 0, 3). The yaw
    // cannot shift a point that sits at the origin.
    for (const Case c : {Case{true, {2, 0, 0}, {2, 0, 0}}, Case{false, {0, 0, 0}, {7, 0, 3}}}) {
        ParticleSettings settings = Quiet();
        settings.worldSpace = c.worldSpace;
        ParticleSystem& system = Add(settings);
        Transform& transform = system.GetTransform();
        transform.SetPosition({2, 0, 0});
        // Emit places the particle at once with the current pose, so it has to come between the
        // two moves.
        system.Emit(1);
        transform.SetPosition({7, 0, 3});
        transform.SetEulerAngles({0, 90, 0});
        Frame();
        ASSERT_EQ(Count(system), 1u);
        const glm::vec3 stored = system.Particles()[0].position;
        const glm::vec3 seen = c.worldSpace ? stored : transform.TransformPoint(stored);
        EXPECT_NEAR(glm::distance(stored, c.storedAfterMove), 0.0f, 1e-5f) << c.worldSpace;
        EXPECT_NEAR(glm::distance(seen, c.seenAfterMove), 0.0f, 1e-5f) << c.worldSpace;
    }
}

TEST_F(ParticleSystemTest, WorldSpaceEmissionFollowsTheTransformsPoseAndSpreadsAlongTheMove) {
    ParticleSettings settings = Quiet();
    settings.worldSpace = true;
    settings.startSpeed = {2.0f, 2.0f};
    settings.shape.type = EmitterShapeType::Cone;
    settings.shape.angle = 0.0f;
    settings.shape.radius = 0.0f;
    settings.emissionRateOverDistance = 10.0f;
    ParticleSystem& system = Add(settings);
    Transform& transform = system.GetTransform();
    transform.SetEulerAngles({90, 0, 0}); // the cone's +y now points along +z
    Frame();
    EXPECT_EQ(Count(system), 0u) << "standing still emits nothing per distance";

    transform.SetPosition({2, 0, 0});
    Frame();
    // The object moved 2 units since the last frame, and at 10 per unit that gives 20.
    ASSERT_EQ(Count(system), 20u);
    for (std::size_t i = 0; i < Count(system); ++i) {
        const Particle& particle = system.Particles()[i];
        EXPECT_NEAR(glm::distance(particle.velocity, glm::vec3(0, 0, 2)), 0.0f, 1e-4f);
        // One every 0.1 units along the way, each moved on by its own age.
        const float along = 0.1f * static_cast<float>(i + 1);
        // The first lies at x = 0.1 and the last at x = 2. Velocity points along +z, so ageing
        // changes z and leaves x as the place of birth.
        EXPECT_NEAR(particle.position.x, along, 1e-4f) << i;
        EXPECT_NEAR(particle.position.z, 2.0f * particle.age, 1e-4f) << i;
    }
}

TEST_F(ParticleSystemTest, GravityPullsDownTheWorldInEitherSpace) {
    for (const bool worldSpace : {true, false}) {
        ParticleSettings settings = Quiet();
        settings.worldSpace = worldSpace;
        settings.gravityModifier = 0.5f;
        ParticleSystem& system = Add(settings);
        system.GetTransform().SetEulerAngles({0, 0, 180}); // upside down
        system.Emit(1);
        Frames(60);
        ASSERT_EQ(Count(system), 1u);
        const glm::vec3 velocity = system.Particles()[0].velocity;
        // With the object upside down, a local particle's stored velocity points up its own y axis
        // while it falls in the world, so it is turned into world space before the check. Starting
        // at rest, one second at half gravity gives half of kGravity downwards.
        const glm::vec3 worldVelocity =
            worldSpace ? velocity : system.GetTransform().TransformDirection(velocity);
        EXPECT_NEAR(worldVelocity.y, -0.5f * ParticleSystem::kGravity, 1e-3f) << worldSpace;
        EXPECT_NEAR(worldVelocity.x, 0.0f, 1e-4f);
        system.Stop(false, true);
    }
}

TEST_F(ParticleSystemTest, SpinTurnsFlipTumblesAndFlutterSwaysInStepWithTheFlip) {
    ParticleSettings settings = Quiet();
    settings.startRotation = {30, 30};
    settings.spinSpeed = {-180, -180};
    settings.flipSpeed = {0.5f, 0.5f};
    settings.flutter = 0.3f;
    ParticleSystem& system = Add(settings);
    system.Emit(1);
    ASSERT_EQ(Count(system), 1u);
    // Copied before the frames run, because flip moves on with age and the sway is measured from
    // this starting value.
    const float startFlip = system.Particles()[0].flip;
    Frames(30);
    const Particle& particle = system.Particles()[0];
    EXPECT_NEAR(particle.rotation, 30.0f - 90.0f, 1e-3f) << "half a second clockwise";
    EXPECT_NEAR(particle.flip, startFlip + 0.25f, 1e-4f);
    const float turn = glm::two_pi<float>();
    // Subtracting the starting sine means a particle is born without a sideways jump. A start flip
    // of 0 would end at 0.25, where the sine is 1, giving x = 0.3.
    EXPECT_NEAR(particle.position.x, 0.3f * (std::sin(turn * particle.flip) - std::sin(turn * startFlip)),
                1e-4f);
    EXPECT_NEAR(particle.position.y, 0.0f, 1e-6f) << "the sway is sideways only";
}

TEST_F(ParticleSystemTest, AFixedSpinDrawsNothingSoSeededRunsKeepTheirPlacesAndAPlainSpriteFacesOn) {
    ParticleSettings settings = Quiet();
    settings.startSpeed = {1, 1};
    ParticleSystem& plain = Add(settings);
    settings.startRotation = {10, 10};
    settings.spinSpeed = {45, 45};
    ParticleSystem& spinning = Add(settings);
    // Both emissions start from the same seed, so equal velocities show that the fixed rotation
    // and spin use up no extra random numbers. One extra draw would shift the sequence for what
    // follows.
    Random::InitState(99);
    plain.Emit(4);
    Random::InitState(99);
    spinning.Emit(4);
    ASSERT_EQ(Count(plain), 4u);
    ASSERT_EQ(Count(spinning), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(plain.Particles()[i].velocity, spinning.Particles()[i].velocity) << i;
        const ParticleFace face = FaceOf(plain.Particles()[i], plain.settings);
        // A start size of 1 gives half sizes of 0.5, and a plain sprite is neither narrowed,
        // turned nor shaded.
        EXPECT_EQ(face.halfSize, glm::vec2(0.5f));
        EXPECT_EQ(face.rotation, 0.0f);
        EXPECT_EQ(face.shade, 1.0f);
    }
}

TEST_F(ParticleSystemTest, MaxParticlesCapsBurstsAndRates) {
    struct Case {
        int cap;
        int burst;
        float rate;
        std::size_t expected;
    };
    // 600 per second for half a second asks for 300 and gets 10, and a cap of 0 lets nothing out.
    for (const Case c :
         {Case{100, 500, 0.0f, 100}, Case{100, 40, 0.0f, 40}, Case{10, 0, 600.0f, 10}, Case{0, 5, 0.0f, 0}}) {
        ParticleSettings settings = Quiet();
        settings.maxParticles = c.cap;
        settings.bursts = {{0.0f, c.burst}};
        settings.emissionRate = c.rate;
        ParticleSystem& system = Add(settings);
        Frames(30);
        EXPECT_EQ(Count(system), c.expected) << "cap " << c.cap;
        system.Emit(5);
        // With 40 of 100 in use the five extra fit, while a full system takes none. The max keeps
        // a negative cap from becoming a huge unsigned count in the cast.
        EXPECT_LE(Count(system), static_cast<std::size_t>(std::max(c.cap, 0))) << "Emit is capped too";
        system.Stop(false, true);
    }
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimParticlesInside) {
    struct Case {
        const char* name;
        EmitterShape shape;
    };
    // The values stand in the order type, radius, angle in degrees, box size, random direction and
    // offset. A field left out keeps its default.
    const std::vector<Case> cases{
        {"point", {EmitterShapeType::Point}},
        {"sphere", {EmitterShapeType::Sphere, 0.75f}},
        {"cone", {EmitterShapeType::Cone, 0.5f, 30.0f}},
        {"cone from a point", {EmitterShapeType::Cone, 0.0f, 20.0f}},
        {"box", {EmitterShapeType::Box, 0.0f, 0.0f, {2.0f, 0.5f, 1.0f}}},
        {"box, random direction", {EmitterShapeType::Box, 0.0f, 0.0f, {1, 1, 1}, true}},
        {"sphere moved up", {EmitterShapeType::Sphere, 0.25f, 0.0f, {1, 1, 1}, false, {0.0f, 0.3f, 0.0f}}},
        {"box moved aside",
         {EmitterShapeType::Box, 0.0f, 0.0f, {0.5f, 0.2f, 0.3f}, false, {1.0f, 0.3f, -2.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSettings settings = Quiet();
        settings.startSpeed = {1.0f, 1.0f};
        settings.shape = c.shape;
        ParticleSystem& system = Add(settings);
        // No frame runs after this, so the positions read below are still those at birth.
        system.Emit(300);
        ASSERT_EQ(Count(system), 300u);
        glm::vec3 meanDirection(0.0f);
        for (const Particle& particle : system.Particles()) {
            // The offset moves where a shape sits, never which way it aims.
            const glm::vec3 p = particle.position - c.shape.offset;
            const glm::vec3 d = particle.velocity;
            // The start speed is 1, so the velocity doubles as the direction the particle was
            // aimed in.
            ASSERT_NEAR(glm::length(d), 1.0f, 1e-4f);
            meanDirection += d / 300.0f;
            switch (c.shape.type) {
            case EmitterShapeType::Point:
                EXPECT_EQ(p, glm::vec3(0.0f));
                break;
            case EmitterShapeType::Sphere:
                EXPECT_LE(glm::length(p), c.shape.radius + 1e-5f);
                EXPECT_GT(glm::dot(p, d), -1e-6f) << "outwards from the centre";
                break;
            case EmitterShapeType::Cone: {
                EXPECT_NEAR(p.y, 0.0f, 1e-6f);
                EXPECT_LE(glm::length(p), c.shape.radius + 1e-5f);
                // For a unit direction, d.y is the cosine of its tilt away from +y. Rounding can
                // push it just past 1, where acos gives NaN, hence the min.
                EXPECT_LE(glm::degrees(std::acos(std::min(1.0f, d.y))), c.shape.angle + 1e-3f);
                break;
            }
            case EmitterShapeType::Box:
                // boxSize is the full extent, so a size of 2 allows offsets from -1 to 1. The
                // small margin absorbs rounding.
                EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(p), 0.5f * c.shape.boxSize + 1e-6f)));
                if (!c.shape.randomDirection) {
                    EXPECT_EQ(d, glm::vec3(0, 1, 0));
                }
                break;
            }
        }
        // Random directions average out; shaped ones lean up +y.
        const bool random = c.shape.type == EmitterShapeType::Point ||
                            c.shape.type == EmitterShapeType::Sphere || c.shape.randomDirection;
        if (random) {
            // The mean of 300 independent unit vectors has a length near 1 / sqrt(300) = 0.06,
            // well under the limit.
            EXPECT_LT(glm::length(meanDirection), 0.2f);
        } else {
            // At the rim of the 30-degree cone d.y is only cos 30 = 0.866, so a mean over 0.9 also
            // needs particles nearer the axis.
            EXPECT_GT(meanDirection.y, 0.9f);
        }
        system.Stop(false, true);
    }
}

TEST_F(ParticleSystemTest, ASeedGivesTheSameRunEveryTime) {
    const auto run = [this](std::uint32_t seed) {
        Random::InitState(seed);
        ParticleSettings settings = Quiet();
        settings.bursts = {{0.0f, 60}};
        settings.startLifetime = {5.0f, 8.0f};
        settings.startSpeed = {2.0f, 4.0f};
        settings.startColour.palette = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        settings.shape.type = EmitterShapeType::Cone;
        settings.shape.angle = 30.0f;
        settings.shape.radius = 0.5f;
        ParticleSystem& system = Add(settings);
        Frames(40);
        // Copied before Stop empties the system's own list. Lifetimes start at 5 s and 40 frames
        // last 0.67 s, so the whole burst of 60 is still there.
        std::vector<Particle> out = system.Particles();
        // Frames steps the whole scene and the random sequence is shared, so a finished run is
        // silenced before the next one starts.
        system.Stop(false, true);
        return out;
    };
    const std::vector<Particle> first = run(99);
    const std::vector<Particle> second = run(99);
    const std::vector<Particle> other = run(100);
    // Sizes must match before the loop indexes both lists, and an empty run would make the
    // comparison pass without testing anything.
    ASSERT_EQ(first.size(), second.size());
    ASSERT_FALSE(first.empty());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].position, second[i].position) << i;
        EXPECT_EQ(first[i].colour, second[i].colour) << i;
        EXPECT_EQ(first[i].lifetime, second[i].lifetime) << i;
    }
    // A different seed has to change the result, or the equal runs above would prove little.
    EXPECT_NE(first.front().position, other.front().position);
}

TEST_F(ParticleSystemTest, CloneCopiesSettingsButNotTheRun) {
    ParticleSettings settings = Quiet();
    // The original is started by hand. With playOnAwake on, the clone could start by itself and
    // hide whether the run had been copied.
    settings.playOnAwake = false;
    settings.bursts = {{0.0f, 3}};
    settings.startSize = {0.25f, 0.5f};
    ParticleSystem& original = Add(settings);
    original.Play();
    Frames(5);
    ASSERT_EQ(Count(original), 3u);

    GameObject& copy = scene.Clone(original.GetGameObject());
    ParticleSystem* clone = copy.GetComponent<ParticleSystem>();
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(clone->IsPlaying());
    EXPECT_EQ(Count(*clone), 0u);
    EXPECT_EQ(clone->settings.bursts.size(), 1u);
    EXPECT_EQ(clone->settings.startSize.max, 0.5f);
}

} // namespace
} // namespace rr
