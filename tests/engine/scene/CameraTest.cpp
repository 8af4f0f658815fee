/*
 * These tests check that a camera's conversions between world, viewport, screen and ray agree with
 * one another and with its matrices, in perspective and parallel projection. Most build cameras
 * through MakeCamera in the fixture's scene and compare the results with hand-worked points or
 * with a round trip. Others cover which camera Camera::Main picks as cameras are enabled,
 * activated, tagged and destroyed. The screen size is static state shared by the tests, and
 * literal pixels such as (270, 480) rely on the default 540 by 960 grid, so a changed size has to
 * be put back after each test.
 */
#include "engine/scene/Camera.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Screen.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rr {
namespace {

// Compares axis by axis, so the tolerance bounds each component and not the distance between the
// points. The expectations are non-fatal, so one failure still reports the other axes.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The angles are in degrees: an x of 90 tips the view from the horizon to straight down. The name
// is used only in failure messages.
struct Pose {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;
    bool orthographic;
};

// Straight down, the game's slanted view, an arbitrary turn, and parallel
// projections of the same, so that a fault in one axis or mode shows.
const std::vector<Pose> kPoses = {
    {"top-down", {0, 10, 0}, {90, 0, 0}, false},       {"slanted", {0, 14, -6}, {66, 0, 0}, false},
    {"turned", {3, 5, -2}, {20, 135, 10}, false},      {"top-down ortho", {0, 10, 0}, {90, 0, 0}, true},
    {"turned ortho", {3, 5, -2}, {20, 135, 10}, true},
};

// GoogleTest makes a new fixture for each test, so the scene starts empty, while the screen size
// would carry over.
class CameraTest : public ::testing::Test {
protected:
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    // The scene owns the camera, so the returned reference is good only until its object is
    // destroyed and flushed. The default tag makes the camera a candidate for Camera::Main; pass
    // another tag to keep it out.
    Camera& MakeCamera(glm::vec3 position, glm::vec3 euler, std::string tag = "MainCamera") {
        GameObject& object = scene.CreateGameObject("Camera");
        object.SetTag(std::move(tag));
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles(euler);
        return object.AddComponent<Camera>();
    }
    // Only the projection mode is set on top of the pose; field of view, orthographic size and
    // clip planes keep the camera's defaults.
    Camera& MakeCamera(const Pose& pose) {
        Camera& camera = MakeCamera(pose.position, pose.euler);
        camera.orthographic = pose.orthographic;
        return camera;
    }

    Scene scene;
};

TEST_F(CameraTest, ScreenToWorldAndBackIsIdentityAtEveryDepth) {
    // The last pixel lies outside the 540 by 960 screen, so a conversion that clamped to the
    // screen would fail here.
    const std::vector<glm::vec2> pixels = {{270, 480}, {0, 0}, {540, 960}, {37, 901}, {-50, 1200}};
    const std::vector<float> depths = {0.3f, 1.0f, 7.5f, 40.0f, 400.0f};
    for (const Pose& pose : kPoses) {
        Camera& camera = MakeCamera(pose);
        for (glm::vec2 pixel : pixels) {
            for (float depth : depths) {
                const glm::vec3 screen(pixel, depth);
                const glm::vec3 world = camera.ScreenToWorldPoint(screen);
                const std::string what = std::string(pose.name) + " pixel (" + std::to_string(pixel.x) +
                                         ", " + std::to_string(pixel.y) + ") depth " + std::to_string(depth);
                ExpectNear(camera.WorldToScreenPoint(world), screen, 0.05f, what);
                // A round trip alone would also pass if both directions shared the same mistake.
                // This measures depth independently, as the offset from the camera projected onto
                // its forward vector. The tolerance grows with depth: 0.001 at depth 1, 0.4 at
                // depth 400.
                EXPECT_NEAR(glm::dot(world - camera.Position(), camera.Forward()), depth, 1e-3f * depth)
                    << what;
            }
        }
        // Destroy only marks the object and the flush removes it, so each pose is tested with a
        // single camera in the scene.
        scene.Destroy(camera.GetGameObject());
        scene.FlushDestroyed();
    }
}

TEST_F(CameraTest, TopDownCameraKeepsWorldAxesOnScreenAxes) {
    for (bool orthographic : {false, true}) {
        Camera& camera = MakeCamera({0, 10, 0}, {90, 0, 0});
        camera.orthographic = orthographic;
        const std::string what = orthographic ? "orthographic" : "perspective";
        // The camera sits 10 above the origin and looks down at it, so the expected z is 10, in
        // world units and not in pixels.
        const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 0});
        ExpectNear(centre, {270, 480, 10}, 1e-3f, what + ": the point below is the centre pixel");

        const glm::vec3 right = camera.WorldToScreenPoint({1, 0, 0});
        EXPECT_GT(right.x, centre.x + 1.0f) << what << ": world +x is screen-right";
        EXPECT_NEAR(right.y, centre.y, 1e-3f) << what;

        const glm::vec3 up = camera.WorldToScreenPoint({0, 0, 1});
        EXPECT_GT(up.y, centre.y + 1.0f) << what << ": world +z is screen-up";
        EXPECT_NEAR(up.x, centre.x, 1e-3f) << what;

        // Both points are one unit from the centre at the same depth, so equal pixel offsets show
        // that the 540 by 960 aspect ratio does not stretch the picture.
        EXPECT_NEAR(right.x - centre.x, up.y - centre.y, 1e-3f) << what << ": pixels are square";
        scene.Destroy(camera.GetGameObject());
        scene.FlushDestroyed();
    }
}

// Depth is the offset from the camera projected onto its forward vector, here (0, -1, 0). For (2,
// 7, 5) the offset is (2, -3, 5), which gives 3 however far the point lies to the side.
TEST_F(CameraTest, DepthIsDistanceAlongTheViewDirection) {
    Camera& camera = MakeCamera({0, 10, 0}, {90, 0, 0});
    struct Case {
        glm::vec3 world;
        float depth;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, 10.0f},  // straight below
        {{3, 0, -4}, 10.0f}, // off-axis on the same plane: not the 11.2 of the straight line
        {{2, 7, 5}, 3.0f},
        {{0, 12, 0}, -2.0f}, // behind the camera
    };
    for (const Case& c : cases) {
        // Viewport and screen points carry the same z, and it keeps its sign behind the camera
        // instead of being clamped to zero.
        EXPECT_NEAR(camera.WorldToViewportPoint(c.world).z, c.depth, 1e-4f);
        EXPECT_NEAR(camera.WorldToScreenPoint(c.world).z, c.depth, 1e-4f);
    }
}

TEST_F(CameraTest, FieldOfViewIsVerticalAndOrthographicSizeIsHalfHeight) {
    Screen::SetSize(600, 900);
    Camera& camera = MakeCamera({0, 10, 0}, {90, 0, 0});
    camera.fieldOfView = 90.0f;
    // At depth 10 a 90° vertical view spans 10 units up and 10·aspect across.
    ExpectNear(camera.ViewportToWorldPoint({0.5f, 1.0f, 10.0f}), {0, 0, 10}, 1e-4f, "top edge");
    // The width follows from the height: 10 · 600 / 900 is about 6.67 units from the centre to the
    // right edge.
    ExpectNear(camera.ViewportToWorldPoint({1.0f, 0.5f, 10.0f}), {10.0f * 600 / 900, 0, 0}, 1e-4f,
               "right edge");

    camera.orthographic = true;
    camera.orthographicSize = 4.0f;
    // In parallel projection the half height stays 4 at every depth, so the depth of 10 only sets
    // how far below the camera the point lies.
    ExpectNear(camera.ViewportToWorldPoint({0.5f, 1.0f, 10.0f}), {0, 0, 4}, 1e-4f, "ortho top edge");
    // Depth 2 below a camera at height 10 gives y = 8, and the half width is 4 · 600 / 900, about
    // 2.67.
    ExpectNear(camera.ViewportToWorldPoint({0.0f, 0.0f, 2.0f}), {-4.0f * 600 / 900, 8, -4}, 1e-4f,
               "ortho bottom-left corner");
}

TEST_F(CameraTest, ScreenSizeSetsThePixelGrid) {
    Camera& camera = MakeCamera({0, 10, 0}, {90, 0, 0});
    const glm::vec3 world(1.5f, 0.0f, 2.0f);
    const glm::vec3 viewport = camera.WorldToViewportPoint(world);
    Screen::SetSize(1080, 1920); // same aspect, twice the pixels
    ExpectNear(camera.WorldToViewportPoint(world), viewport, 1e-5f, "viewport ignores resolution");
    // Only x and y are scaled by the screen size; z stays a depth in world units.
    ExpectNear(camera.WorldToScreenPoint(world), {viewport.x * 1080, viewport.y * 1920, viewport.z}, 1e-3f,
               "screen scales with it");

    LogCapture log;
    // One bad dimension rejects the whole call: the valid 700 is not taken over either, and both
    // old values stay.
    Screen::SetSize(0, 700);
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_TRUE(log.Contains("Screen::SetSize(0, 700) ignored"));
}

TEST_F(CameraTest, MatricesAgreeWithTheConversions) {
    // The renderer draws with the matrices and the input picks with the
    // conversions; a handedness slip in either would put taps beside the cars.
    Screen::SetSize(500, 1000);
    const std::vector<glm::vec3> points = {{0, 0, 0}, {2, 0, 3}, {-4, 1, 7}, {1, -2, -1}};
    for (const Pose& pose : kPoses) {
        Camera& camera = MakeCamera(pose);
        // The matrices act on column vectors, so the view is applied first and the projection
        // second.
        const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
        for (glm::vec3 point : points) {
            const glm::vec4 clip = viewProjection * glm::vec4(point, 1.0f);
            // Dividing by w gives coordinates from -1 to 1, and halving and adding 0.5 maps them
            // to the viewport's 0 to 1: -1 becomes 0, 0 becomes 0.5 and 1 becomes 1.
            const glm::vec2 fromMatrices = glm::vec2(clip) / clip.w * 0.5f + 0.5f;
            const glm::vec3 viewport = camera.WorldToViewportPoint(point);
            EXPECT_NEAR(fromMatrices.x, viewport.x, 1e-4f) << pose.name;
            EXPECT_NEAR(fromMatrices.y, viewport.y, 1e-4f) << pose.name;
            EXPECT_NEAR((camera.ViewMatrix() * glm::vec4(point, 1.0f)).z, viewport.z, 1e-4f)
                << pose.name << ": view space looks along +z";
        }
        // The near and far planes land on the ends of OpenGL's depth range.
        for (auto [depth, ndcZ] : {std::pair{camera.nearClip, -1.0f}, std::pair{camera.farClip, 1.0f}}) {
            // The point is taken off-centre, at (0.3, 0.6), because depth is constant over a whole
            // plane parallel to the screen, not just at its middle.
            const glm::vec4 clip =
                viewProjection * glm::vec4(camera.ViewportToWorldPoint({0.3f, 0.6f, depth}), 1.0f);
            EXPECT_NEAR(clip.z / clip.w, ndcZ, 1e-3f) << pose.name << " depth " << depth;
        }
        scene.Destroy(camera.GetGameObject());
        scene.FlushDestroyed();
    }
}

TEST_F(CameraTest, RaysRunThroughTheirPixels) {
    for (const Pose& pose : kPoses) {
        Camera& camera = MakeCamera(pose);
        const Ray centre = camera.ScreenPointToRay({270, 480});
        ExpectNear(centre.direction, camera.Forward(), 1e-5f,
                   std::string(pose.name) + ": centre ray is forward");
        // The origin is compared by depth and not by position, since in parallel projection, and
        // off-centre in perspective, rays do not start straight ahead of the camera.
        EXPECT_NEAR(glm::dot(centre.origin - camera.Position(), camera.Forward()), camera.nearClip, 1e-5f)
            << pose.name << ": rays start on the near plane";

        for (glm::vec2 pixel : {glm::vec2(10, 20), glm::vec2(500, 900), glm::vec2(270, 100)}) {
            const Ray ray = camera.ScreenPointToRay(pixel);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f) << pose.name;
            // Walk the ray to depth 20 and find the same pixel there.
            const float distance = (20.0f - camera.nearClip) / glm::dot(ray.direction, camera.Forward());
            // Each unit along the ray gains dot(direction, forward) of depth, and the ray starts
            // at nearClip, so the remaining 20 - nearClip is divided by that dot product. In
            // parallel projection the dot product is 1.
            ExpectNear(camera.WorldToScreenPoint(ray.GetPoint(distance)), {pixel, 20.0f}, 2e-3f, pose.name);
        }
        scene.Destroy(camera.GetGameObject());
        scene.FlushDestroyed();
    }
}

TEST_F(CameraTest, CentreRayOfTopDownCameraHitsThePointBelow) {
    Camera& camera = MakeCamera({4, 10, -3}, {90, 0, 0});
    const Ray ray = camera.ScreenPointToRay({Screen::Width() / 2.0f, Screen::Height() / 2.0f});
    // Fatal, because the next step divides by this component and needs a ray that goes down to
    // reach the ground ahead of its origin.
    ASSERT_LT(ray.direction.y, 0.0f);
    // Solves origin.y + t · direction.y = 0 for t. An origin at height 9 with direction.y = -1
    // gives t = 9.
    const glm::vec3 ground = ray.GetPoint(-ray.origin.y / ray.direction.y);
    ExpectNear(ground, {4, 0, -3}, 1e-4f, "ground under the camera");
}

TEST_F(CameraTest, MainIsTheFirstEnabledActiveTaggedCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& untagged = MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
    Camera& first = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera& second = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::Main(), &first) << "untagged cameras never count";

    // Disabling takes the camera out of the order and enabling appends it again, so second, which
    // was never disabled, now comes before first.
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &second) << "re-enabling puts a camera last";

    second.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &first);
    // Coming back puts second behind first, just as re-enabling did for first above.
    second.GetGameObject().SetActive(true);

    // This camera has been enabled since before the other two were made, so it leads the order as
    // soon as its tag matches.
    untagged.GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &untagged) << "the tag is read when asked";
    untagged.GetGameObject().SetTag("Untagged");

    // After the flush only the untagged camera is left, so the lookup must return null although an
    // enabled camera still exists.
    scene.Destroy(second.GetGameObject());
    scene.Destroy(first.GetGameObject());
    scene.FlushDestroyed();
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(CameraTeardownTest, SceneTeardownLeavesNoDanglingMainCamera) {
    {
        // The scene is local to this block, so its destructor has run by the time the pointer is
        // checked outside.
        Scene scene;
        GameObject& object = scene.CreateGameObject("Camera");
        object.SetTag("MainCamera");
        object.AddComponent<Camera>();
        ASSERT_NE(Camera::Main(), nullptr);
    }
    EXPECT_EQ(Camera::Main(), nullptr);
}

} // namespace
} // namespace rr
