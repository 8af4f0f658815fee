/*
 * Runs tweens on real scene transforms one fixed time step at a time and checks the values the
 * transforms read back. The fixture makes its own scene and tween manager current before each
 * test, so a tween made through the static Tweens calls is advanced by Frame. A test sets a start
 * pose, makes a tween, steps part of the way to catch a wrong path, then steps to the end to catch
 * a wrong target. Linear easing is set wherever a halfway value is worked out by hand.
 */
#include "engine/tween/Tweens.h"

#include "engine/scene/Angles.h"
#include "engine/scene/Scene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace rr {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation (q and −q are one rotation).
void ExpectSameRotation(glm::quat actual, glm::quat expected) {
    // For unit quaternions the dot product is the cosine of half the angle between them. That
    // curve is flat near 1, so 1e-5 still lets through a difference of about half a degree.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f);
}

// Angles read back in [0, 360): compare them on the circle.
void ExpectAngle(float actual, float expected, float tolerance = 1e-2f) {
    // Without the wrap, 359.995 against 0 would count as almost a full turn off instead of 0.005.
    EXPECT_NEAR(Angles::Wrap180(actual - expected), 0.0f, tolerance) << actual << " vs " << expected;
}

class TweensTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::SetCurrent(&scene);
        TweenManager::SetCurrent(&tweens);
    }
    // The current pointers refer to members of this fixture, so they are cleared here, before the
    // members are destroyed.
    void TearDown() override {
        TweenManager::SetCurrent(nullptr);
        Scene::SetCurrent(nullptr);
    }
    // Both arguments of Update get the same step, so no test depends on which of the two a tween
    // follows.
    void Frame(float delta) { tweens.Update(delta, delta); }
    // Steps are whole: 0.3 seconds by 0.125 runs three frames and overshoots. The tests pass steps
    // of 0.125, which is exact in binary, so the sum in t doesn't drift and one second is exactly
    // eight frames.
    void Advance(float seconds, float delta) {
        for (float t = 0.0f; t < seconds; t += delta) {
            Frame(delta);
        }
    }
    Transform& Create(const char* name, Transform* parent = nullptr) {
        return scene.CreateGameObject(name, parent).GetTransform();
    }

    // Members are destroyed in reverse order, so the tween manager goes first, while the
    // transforms its tweens worked on still exist.
    Scene scene;
    TweenManager tweens;
};

TEST_F(TweensTest, MoveTweensTheWorldPositionAndLocalMoveTheLocalOne) {
    Transform& parent = Create("parent");
    parent.SetPosition({10, 0, 0});
    Transform& child = Create("child", &parent);
    child.SetLocalPosition({1, 0, 0});

    // The child starts at world x 10 + 1 = 11, so halfway to 0 is 5.5. At the end its local x must
    // be -10 to cancel the parent's 10.
    Tweens::Move(child, {0, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frame(0.5f);
    ExpectNear(child.Position(), {5.5f, 0, 0});
    Frame(0.5f);
    ExpectNear(child.Position(), {0, 0, 0});
    ExpectNear(child.LocalPosition(), {-10, 0, 0});

    // No ease is set here, so only the end is checked, where the default ease makes no difference.
    Tweens::LocalMove(child, {0, 5, 0}, 1.0f);
    Frame(1.0f);
    ExpectNear(child.LocalPosition(), {0, 5, 0});
    ExpectNear(child.Position(), {10, 5, 0});
}

TEST_F(TweensTest, RelativeLocalMoveWithSineEaseIn) {
    // A coin's first hop: from where it is by (+100, −100, 0), slow start, fast end.
    Transform& coin = Create("coin");
    coin.SetLocalPosition({20, 30, 0});
    Tweens::LocalMove(coin, {100, -100, 0}, 0.5f).SetRelative().SetEase(Ease::InSine);
    Frame(0.25f);
    // Sine ease-in at half time is 1 - cos(45°), about 0.293, which puts the coin near (49.3,
    // 0.7).
    const float half = 1.0f - std::cos(std::numbers::pi_v<float> / 4.0f);
    ExpectNear(coin.LocalPosition(), glm::vec3(20, 30, 0) + half * glm::vec3(100, -100, 0), 1e-3f);
    Frame(0.25f);
    ExpectNear(coin.LocalPosition(), {120, -70, 0});
}

TEST_F(TweensTest, ScaleTweensTheLocalScale) {
    Transform& dialog = Create("dialog");
    dialog.SetLocalScale(glm::vec3(0.5f));
    Tweens::Scale(dialog, 1.0f, 0.5f).SetEase(Ease::OutBack);
    Frame(0.25f);
    ExpectNear(dialog.LocalScale(), glm::vec3(0.5f + 0.5f * Evaluate(Ease::OutBack, 0.5f)));
    EXPECT_GT(dialog.LocalScale().x, 1.0f) << "pops past its size";
    Frame(0.25f);
    // Zero tolerance: the last frame must land on the target itself, not on a rounded blend near
    // it.
    ExpectNear(dialog.LocalScale(), glm::vec3(1.0f), 0.0f);

    Tweens::Scale(dialog, {1, 2, 3}, 0.5f);
    Frame(0.5f);
    ExpectNear(dialog.LocalScale(), {1, 2, 3});
}

TEST_F(TweensTest, RotationStartsFromWhereAnotherTweenLeftIt) {
    Transform& body = Create("body");
    Tweens::LocalRotate(body, {0, 0, 20}, 1.0f).SetEase(Ease::Linear);
    Frame(0.25f);
    Frame(0.25f);
    ExpectAngle(body.LocalEulerAngles().z, 10.0f);
    // "Current angles + 10°" while the first tween still turns it.
    Tweens::LocalRotate(body, body.LocalEulerAngles() + glm::vec3(0, 0, 10), 0.5f).SetEase(Ease::Linear);
    Frame(0.25f);
    // The first tween sets 15 and the second starts from there, not from the
    // 10 it was made at: 15 + (20 − 15) / 2.
    ExpectAngle(body.LocalEulerAngles().z, 17.5f);
    // Both tweens end on this frame, and both at 20, so the order they are applied in no longer
    // shows.
    Frame(0.25f);
    ExpectAngle(body.LocalEulerAngles().z, 20.0f);
}

TEST_F(TweensTest, RotateModesTurnTheWayTheySay) {
    // With relative set, value is added to startZ; otherwise it is the angle to reach.
    struct Case {
        const char* name;
        RotateMode mode;
        bool relative;
        float startZ;
        float value;
        float expected[4]; // z at 1/4, 1/2, 3/4 and the end, linear
    };
    // From 350 to 10, Fast turns +20, or 5 per quarter, while FastBeyond360 turns -340, or -85 per
    // quarter: 265, 180, 95, 10. The start just below 0 may read back as 359.9999, yet it must
    // still make a whole turn to 360 and not stand still.
    const Case cases[] = {
        {"Fast takes the short way", RotateMode::Fast, false, 350, 10, {355, 0, 5, 10}},
        {"Fast the other way", RotateMode::Fast, false, 10, 350, {5, 0, 355, 350}},
        {"Fast to a full turn stays", RotateMode::Fast, false, 0, 360, {0, 0, 0, 0}},
        {"Fast relative adds as given", RotateMode::Fast, true, 0, 270, {67.5f, 135, 202.5f, 270}},
        {"Beyond 360 makes a whole turn", RotateMode::FastBeyond360, false, 0, 360, {90, 180, 270, 0}},
        {"Beyond 360 takes the long way", RotateMode::FastBeyond360, false, 350, 10, {265, 180, 95, 10}},
        {"Beyond 360 from a hair below 0", RotateMode::FastBeyond360, false, -1e-4f, 360, {90, 180, 270, 0}},
        {"Beyond 360 relative", RotateMode::FastBeyond360, true, 30, -360, {300, 210, 120, 30}},
    };
    for (const Case& c : cases) {
        Transform& light = Create(c.name);
        light.SetLocalEulerAngles({0, 0, c.startZ});
        Tweens::LocalRotate(light, {0, 0, c.value}, 1.0f, c.mode)
            .SetEase(Ease::Linear)
            .SetRelative(c.relative);
        for (float expected : c.expected) {
            Frame(0.25f);
            SCOPED_TRACE(c.name);
            ExpectAngle(light.LocalEulerAngles().z, expected);
            // The same rotation can also be written as (180, 180, z + 180), so x and y are checked
            // to make z alone meaningful.
            ExpectAngle(light.LocalEulerAngles().x, 0.0f);
            ExpectAngle(light.LocalEulerAngles().y, 0.0f);
        }
    }
}

TEST_F(TweensTest, LocalAxisAddTurnsAboutTheObjectsOwnAxes) {
    Transform& parent = Create("parent");
    parent.SetLocalEulerAngles({0, 45, 0});
    Transform& crate = Create("crate", &parent);
    crate.SetLocalEulerAngles({0, 90, 0});
    const glm::quat start = crate.LocalRotation();
    Tweens::LocalRotate(crate, {30, 0, 0}, 1.0f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    Frame(0.5f);
    // Multiplying the turn on the right applies it about the object's own axes; on the left it
    // would be about the parent's.
    ExpectSameRotation(crate.LocalRotation(), start * Angles::AngleAxis(15, {1, 0, 0}));
    Frame(0.5f);
    ExpectSameRotation(crate.LocalRotation(), start * Angles::AngleAxis(30, {1, 0, 0}));
    // About the parent's x instead, the result would differ.
    EXPECT_LT(std::abs(glm::dot(crate.LocalRotation(), Angles::AngleAxis(30, {1, 0, 0}) * start)), 0.99f);

    // The world variant turns about the object's own axes as well.
    const glm::quat worldStart = crate.Rotation();
    Tweens::Rotate(crate, {0, 0, -20}, 0.5f, RotateMode::LocalAxisAdd);
    Frame(0.5f);
    ExpectSameRotation(crate.Rotation(), worldStart * Angles::AngleAxis(-20, {0, 0, 1}));
}

TEST_F(TweensTest, RotateTweensTheWorldAngles) {
    Transform& parent = Create("parent");
    parent.SetLocalEulerAngles({0, 90, 0});
    Transform& car = Create("car", &parent);
    // The car's world y starts at the parent's 90, so halfway to 180 is 135, and the local angle
    // ends at 180 - 90 = 90.
    Tweens::Rotate(car, {0, 180, 0}, 1.0f).SetEase(Ease::Linear);
    Frame(0.5f);
    ExpectAngle(car.EulerAngles().y, 135.0f);
    Frame(0.5f);
    ExpectAngle(car.EulerAngles().y, 180.0f);
    ExpectAngle(car.LocalEulerAngles().y, 90.0f);
}

TEST_F(TweensTest, ANeedleSweepsBackAndForthUntilItsTweensAreKilled) {
    Transform& needle = Create("needle");
    const float w = 400.0f;
    needle.SetLocalPosition({-0.5f * w, 0, 0});
    // A loop count of -1 never ends, and Yoyo runs every second pass backwards. After 2.25 seconds
    // the needle is a quarter into its third pass: -200 + 100 = -100.
    Tweens::LocalMove(needle, {0.5f * w, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Advance(1.0f, 0.125f);
    EXPECT_NEAR(needle.LocalPosition().x, 0.5f * w, 1e-3f);
    Advance(0.5f, 0.125f);
    EXPECT_NEAR(needle.LocalPosition().x, 0.0f, 1e-3f);
    Advance(0.75f, 0.125f);
    EXPECT_NEAR(needle.LocalPosition().x, -0.25f * w, 1e-3f) << "on its second sweep to the right";
    EXPECT_EQ(Tweens::Kill(needle), 1);
    Advance(1.0f, 0.125f);
    EXPECT_NEAR(needle.LocalPosition().x, -0.25f * w, 1e-3f) << "stopped where it was";
}

} // namespace
} // namespace rr
