#include "engine/scene/Angles.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(TransformTest, YawTurnsForwardClockwiseSeenFromAbove) {
    struct Case {
        float yaw;
        glm::vec3 forward;
    };
    for (const Case& c :
         {Case{0, {0, 0, 1}}, Case{90, {1, 0, 0}}, Case{180, {0, 0, -1}}, Case{270, {-1, 0, 0}}}) {
        Scene scene;
        Transform& transform = scene.CreateGameObject("car").GetTransform();
        transform.SetEulerAngles({0, c.yaw, 0});
        ExpectNear(transform.Forward(), c.forward);
        EXPECT_NEAR(Angles::Heading(c.forward.x, c.forward.z), Angles::Wrap180(c.yaw), 1e-4f);
    }
}

TEST(TransformTest, EulerReadBackLiesInZeroTo360) {
    struct Case {
        glm::vec3 set;
        glm::vec3 read;
    };
    const Case cases[] = {
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 450, 0}, {0, 90, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, 0, -5}, {350, 0, 355}},
        {{0, -0.0001f, 0}, {0, 359.9999f, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec3 read = Angles::QuatToEuler(Angles::EulerToQuat(c.set));
        ExpectNear(read, c.read, 2e-3f);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(read[axis], 0.0f);
            EXPECT_LT(read[axis], 360.0f);
        }
    }
}

TEST(TransformTest, EulerAnglesComposeZThenXThenY) {
    // z first: the object's right tilts up; then x; then yaw about world y.
    const glm::quat composed = Angles::EulerToQuat({30, 60, 45});
    const glm::quat manual = Angles::AngleAxis(60, {0, 1, 0}) * Angles::AngleAxis(30, {1, 0, 0}) *
                             Angles::AngleAxis(45, {0, 0, 1});
    EXPECT_NEAR(std::abs(glm::dot(composed, manual)), 1.0f, 1e-6f);
}

TEST(TransformTest, SignedAngleFollowsTheAxis) {
    EXPECT_NEAR(Angles::SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(Angles::SignedAngle({0, 0, 1}, {-1, 0, 0}, {0, 1, 0}), -90.0f, 1e-4f);
    EXPECT_EQ(Angles::SignedAngle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 0.0f);
}

TEST(TransformTest, RotateThroughOwnPositionVersusAroundAPoint) {
    Scene scene;
    Transform& spun = scene.CreateGameObject("spun").GetTransform();
    spun.SetPosition({2, 0, 0});
    spun.Rotate({0, 1, 0}, 90, Space::World);
    ExpectNear(spun.Position(), {2, 0, 0});
    ExpectNear(spun.Forward(), {1, 0, 0});

    Transform& orbit = scene.CreateGameObject("orbit").GetTransform();
    orbit.SetPosition({0, 0, 2});
    orbit.RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    ExpectNear(orbit.Position(), {2, 0, 0});
    ExpectNear(orbit.Forward(), {1, 0, 0});
}

TEST(TransformTest, WorldValuesComposeThroughParents) {
    Scene scene;
    Transform& parent = scene.CreateGameObject("parent").GetTransform();
    parent.SetPosition({1, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale(glm::vec3(2));
    Transform& child = scene.CreateGameObject("child", &parent).GetTransform();
    child.SetLocalPosition({0, 0, 1});
    ExpectNear(child.Position(), {3, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    child.SetPosition({1, 0, -4});
    ExpectNear(child.LocalPosition(), {2, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.Position()), child.LocalPosition());
}

} // namespace
} // namespace rr
