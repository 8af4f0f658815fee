/*
 * Builds small scenes and compares rotations and poses with values worked out by hand. Angles are
 * in degrees, and the expected vectors fix the conventions: forward is +z at zero yaw, and
 * positive yaw about +y swings it towards +x. The first tests cover the angle helpers and a single
 * transform. The later ones add parents, where local values, world values and the world stamp must
 * agree after a change further up the chain.
 */
#include "engine/scene/Angles.h"
#include "engine/scene/Scene.h"

#include <cstdint>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace rr {
namespace {

// The checks are non-fatal, so one failure still reports the other axes. The default tolerance
// absorbs float trigonometry, where the cosine of 90° does not come out as exactly 0.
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
        // Heading is signed, so yaw 270 has to be wrapped to -90 before comparing. At yaw 180 both
        // sides must also pick the same sign, since -180 and 180 are far apart in this check.
        EXPECT_NEAR(Angles::Heading(c.forward.x, c.forward.z), Angles::Wrap180(c.yaw), 1e-4f);
    }
}

TEST(TransformTest, EulerReadBackLiesInZeroTo360) {
    struct Case {
        glm::vec3 set;
        glm::vec3 read;
    };
    // The rows cover a negative angle (-90 + 360 = 270), more than a full turn (450 - 360 = 90),
    // an untouched triple, two negative axes at once, and a value just under zero that must land
    // just under 360.
    const Case cases[] = {
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 450, 0}, {0, 90, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, 0, -5}, {350, 0, 355}},
        {{0, -0.0001f, 0}, {0, 359.9999f, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec3 read = Angles::QuatToEuler(Angles::EulerToQuat(c.set));
        // The tolerance is wider than the default because the trip through a quaternion costs
        // precision. The range checks below stay strict: a read of exactly 360 would pass the
        // tolerance for 359.9999 but still be rejected.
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
    // A quaternion product applies its rightmost factor first, so the z turn stands last in the
    // expression to happen first. Swapping factors gives another attitude.
    const glm::quat manual = Angles::AngleAxis(60, {0, 1, 0}) * Angles::AngleAxis(30, {1, 0, 0}) *
                             Angles::AngleAxis(45, {0, 0, 1});
    // A quaternion and its negation describe the same rotation, so the absolute dot product is
    // compared with 1 and the sign of either side does not matter.
    EXPECT_NEAR(std::abs(glm::dot(composed, manual)), 1.0f, 1e-6f);
}

TEST(TransformTest, SignedAngleFollowsTheAxis) {
    // The sign follows the right-hand turn about the axis: +z to +x about +y is +90, and +z to -x
    // is -90. A zero-length vector has no direction and must give exactly 0, not NaN.
    EXPECT_NEAR(Angles::SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(Angles::SignedAngle({0, 0, 1}, {-1, 0, 0}, {0, 1, 0}), -90.0f, 1e-4f);
    EXPECT_EQ(Angles::SignedAngle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 0.0f);
}

TEST(TransformTest, RotateThroughOwnPositionVersusAroundAPoint) {
    Scene scene;
    Transform& spun = scene.CreateGameObject("spun").GetTransform();
    spun.SetPosition({2, 0, 0});
    // Turning about a world axis pivots on the object itself, so the position stays at (2, 0, 0)
    // although that is not the origin.
    spun.Rotate({0, 1, 0}, 90, Space::World);
    ExpectNear(spun.Position(), {2, 0, 0});
    ExpectNear(spun.Forward(), {1, 0, 0});

    Transform& orbit = scene.CreateGameObject("orbit").GetTransform();
    orbit.SetPosition({0, 0, 2});
    // Here the offset from the pivot turns as well: (0, 0, 2) goes to (2, 0, 0) under +90 about y,
    // and the facing turns by the same angle.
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
    // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), yaw 90 turns it to
    // (2, 0, 0), and the parent's position adds 1 to give (3, 0, 0).
    ExpectNear(child.Position(), {3, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    // The world setter has to undo the parent's pose. (1, 0, -4) less the parent's position is (0,
    // 0, -4), turning back by 90° gives (4, 0, 0), and halving gives a local (2, 0, 0).
    child.SetPosition({1, 0, -4});
    ExpectNear(child.LocalPosition(), {2, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.Position()), child.LocalPosition());
}

// The world pose is cached: every change up the chain, the re-parenting
// included, must reach a grandchild whose world was read before, and leave
// it exactly what composing the local matrices from the top gives.
TEST(TransformTest, CachedWorldPoseFollowsEveryChangeUpTheChain) {
    struct Case {
        const char* name;
        std::function<void(Transform& top, Transform& middle, Transform& other)> change;
    };
    // Each change touches an ancestor and leaves the leaf's own local values alone, so the leaf
    // can learn of it through its parents and in no other way.
    const Case cases[] = {
        {"top moved",
         [](Transform& top, Transform&, Transform&) {
             top.SetLocalPosition({4, 1, -2});
         }},
        {"top turned",
         [](Transform& top, Transform&, Transform&) {
             top.Rotate({0, 1, 0}, 30);
         }},
        {"top scaled",
         [](Transform& top, Transform&, Transform&) {
             top.SetLocalScale({1, 2, 3});
         }},
        {"middle turned in world",
         [](Transform&, Transform& middle, Transform&) {
             middle.Rotate({1, 0, 0}, 45, Space::World);
         }},
        {"middle euler set",
         [](Transform&, Transform& middle, Transform&) {
             middle.SetLocalEulerAngles({10, 20, 30});
         }},
        {"middle re-parented keeping locals",
         [](Transform&, Transform& middle, Transform& other) {
             middle.SetParent(&other, false);
         }},
        {"middle re-parented to the root",
         [](Transform&, Transform& middle, Transform&) {
             middle.SetParent(nullptr, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Transform& top = scene.CreateGameObject("top").GetTransform();
        top.SetLocalPosition({1, 0, 0});
        top.SetLocalEulerAngles({0, 90, 0});
        Transform& other = scene.CreateGameObject("other").GetTransform();
        other.SetLocalPosition({0, 5, 0});
        Transform& middle = scene.CreateGameObject("middle", &top).GetTransform();
        middle.SetLocalPosition({0, 0, 2});
        Transform& leaf = scene.CreateGameObject("leaf", &middle).GetTransform();
        leaf.SetLocalPosition({1, 1, 1});
        // This read must come before the change. It gives the leaf a world pose that can go stale;
        // without it a missed invalidation would stay hidden behind a first computation.
        const glm::mat4 before = leaf.LocalToWorldMatrix();
        const std::uint64_t stamp = leaf.WorldStamp();

        c.change(top, middle, other);

        // As the uncached walk composed it: the parent's world, then the local matrix.
        std::vector<const Transform*> chain;
        // Inserting at the front puts the topmost ancestor at index 0. The chain is walked after
        // the change, so it follows the new parent in the re-parenting cases.
        for (const Transform* up = &leaf; up != nullptr; up = up->Parent()) {
            chain.insert(chain.begin(), up);
        }
        glm::mat4 composed(1.0f);
        for (std::size_t i = 0; i < chain.size(); ++i) {
            // The top takes its local matrix as it is, and every later step multiplies in the same
            // order as the hierarchy. The comparison below is exact, so a different grouping of
            // the float products could fail it.
            composed = i == 0 ? chain[i]->LocalMatrix() : composed * chain[i]->LocalMatrix();
        }
        // The stamp is asked for before the matrix, so it has to notice the change without the
        // pose being read first. The check against the old matrix proves that the case really
        // moved the leaf.
        EXPECT_NE(leaf.WorldStamp(), stamp);
        EXPECT_NE(leaf.LocalToWorldMatrix(), before);
        EXPECT_EQ(leaf.LocalToWorldMatrix(), composed);
        EXPECT_EQ(leaf.Position(), glm::vec3(composed[3]));
    }
}

TEST(TransformTest, WorldStampStaysWhileNothingChanges) {
    Scene scene;
    Transform& parent = scene.CreateGameObject("parent").GetTransform();
    Transform& child = scene.CreateGameObject("child", &parent).GetTransform();
    parent.SetLocalPosition({1, 2, 3});
    const std::uint64_t stamp = child.WorldStamp();
    child.Position();
    // Reading a pose, writing the position it already has and writing a rotation back to itself
    // all count as no change, so the stamp must hold still.
    parent.SetLocalPosition({1, 2, 3});
    child.SetLocalRotation(child.LocalRotation());
    EXPECT_EQ(child.WorldStamp(), stamp);
    // Stamps also differ between transforms, so a new object cannot be mistaken for one whose
    // stamp was stored earlier.
    EXPECT_NE(scene.CreateGameObject("fresh").GetTransform().WorldStamp(), stamp);
}

} // namespace
} // namespace rr
