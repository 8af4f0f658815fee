#include "engine/render/ParticleOneShot.h"

#include "tests/engine/render/ParticleFixture.h"

namespace rr {
namespace {

using ParticleOneShotTest = ParticleFixture;

// A burst on awake of particles living half a second, with a child of its own
// living a second: the effect stays while either still shows anything.
TEST_F(ParticleOneShotTest, TheEffectFreesItsObjectOnceEverySystemHasPlayedOut) {
    ParticleSettings settings = Quiet();
    settings.bursts = {{0.0f, 3}};
    settings.startLifetime = {0.5f, 0.5f};
    ParticleSystem& dust = Add(settings, "Crash");
    settings.startLifetime = {1.0f, 1.0f};
    Add(settings, "Stars", &dust.GetTransform());
    dust.GetGameObject().AddComponent<ParticleOneShot>();

    struct Moment {
        float at; // seconds since it was placed
        bool there;
    };
    float elapsed = 0.0f;
    for (const Moment moment : {Moment{0.3f, true}, Moment{0.8f, true}, Moment{1.1f, false}}) {
        while (elapsed < moment.at) {
            Frame();
            elapsed += kFrame;
        }
        EXPECT_EQ(scene.Find("Crash") != nullptr, moment.there) << moment.at << " s";
        EXPECT_EQ(scene.Find("Crash/Stars") != nullptr, moment.there) << moment.at << " s";
    }
}

} // namespace
} // namespace rr
