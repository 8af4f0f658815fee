/*
 * Draws small scenes in a real OpenGL context without a visible window and judges the renderer by
 * the pixels that come back and by the statistics of the last frame. One window and one default
 * renderer serve the whole suite, while each test gets its own FrameLoop and so its own scene,
 * filled through the fixture's Add helpers. Tests that need another antialiasing mode, or a
 * renderer with nothing kept from earlier frames, create one in the same context. The usual path
 * is to build objects, draw to a Bitmap, turn world points into pixels through the camera and
 * probe there. The second fixture puts a canvas and a grey panel on top for the UI cases, some of
 * which also read the window's own framebuffer back.
 */
#include "engine/render/Renderer.h"

#include "engine/app/FrameLoop.h"
#include "engine/app/Window.h"
#include "engine/render/CameraBackground.h"
#include "engine/render/Light.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextureRegistry.h"
#include "engine/render/internal/Gl.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiModel.h"
#include "engine/ui/UiParticles.h"

#include <algorithm>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace rr {
namespace {

// The hard-coded probes below assume this size: (32, 48) is the centre of the frame, and y counts
// up from the bottom, so (32, 90) is near the top. Changing either number means working out every
// literal pixel again.
constexpr int kWidth = 64;
constexpr int kHeight = 96;
constexpr glm::vec3 kBlue{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kRed{1.0f, 0.0f, 0.0f};

// Within tolerance (0..255 per channel) of an RGB colour given in 0..1.
::testing::AssertionResult ColourNear(const Bitmap& image, glm::ivec2 point, glm::vec3 expected,
                                      int tolerance = 6) {
    // Only red, green and blue are compared and alpha is ignored. An expected 0.5 becomes
    // lround(127.5) = 128, so with the default tolerance 122 to 134 pass. The first channel
    // outside fails with the whole pixel in the message.
    const glm::u8vec4 actual = image.PixelAt(point.x, point.y);
    for (int channel = 0; channel < 3; ++channel) {
        const int want = static_cast<int>(std::lround(expected[channel] * 255.0f));
        if (std::abs(static_cast<int>(actual[channel]) - want) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel (" << point.x << ", " << point.y << ") is (" << int(actual.r) << ", "
                   << int(actual.g) << ", " << int(actual.b) << "), expected about ("
                   << std::lround(expected.r * 255) << ", " << std::lround(expected.g * 255) << ", "
                   << std::lround(expected.b * 255) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// Brightness on the scale of the bytes, 0 to 255, since the three weights add up to 1: white gives
// 255. Thresholds such as 150 in the tests are on this scale, not in 0..1.
float Luminance(const Bitmap& image, glm::ivec2 point) {
    const glm::u8vec4 pixel = image.PixelAt(point.x, point.y);
    return 0.3f * pixel.r + 0.59f * pixel.g + 0.11f * pixel.b;
}

// One offscreen context for the whole suite: opening EGL is the slow part.
// CI has Mesa, so a machine where it cannot open is a failure, not a skip.
class RendererTest : public ::testing::Test {
protected:
    // The window comes first because it brings the OpenGL context the renderer is built in. A
    // failure here is only remembered, in sOpenError and the null pointers, and SetUp reports it
    // for each test.
    static void SetUpTestSuite() {
        sWindow = Window::Open(
            {.title = "renderer test", .width = kWidth, .height = kHeight, .offscreen = true}, sOpenError);
        if (sWindow) {
            sRenderer = Renderer::Create();
        }
    }
    static void TearDownTestSuite() {
        // Reverse order of creation: the renderer goes while the window and its context still
        // exist.
        sRenderer.reset();
        sWindow.reset();
    }

    // A failed ASSERT ends this function and GoogleTest then skips the test body, so the tests can
    // use the window, the renderer and the loop without checking them. TearDown still runs, and
    // resetting a null loop is harmless.
    void SetUp() override {
        ASSERT_NE(sWindow, nullptr)
            << "offscreen rendering (SDL's offscreen driver with EGL) is unavailable: " << sOpenError
            << "; it needs libegl-mesa0 and libgl1-mesa-dri";
        ASSERT_NE(sRenderer, nullptr) << "the renderer did not build in an OpenGL 3.3 context";
        Screen::SetSize(kWidth, kHeight);
        loop = std::make_unique<FrameLoop>();
    }
    void TearDown() override {
        loop.reset();
        // The overlay is static state of Renderer and outlives a test, and some callbacks hold
        // references to a test's locals. Without this the next test's first frame would call one
        // whose locals are gone.
        Renderer::SetOverlay({});
    }

    Scene& GetScene() { return loop->GetScene(); }

    // Passing nullopt for clear leaves the CameraBackground out altogether, which is how the
    // default sky is reached; leaving the argument out gives plain blue. The tag marks this as the
    // main camera, which some tests fetch back through Camera::Main().
    Camera& AddCamera(glm::vec3 position, glm::vec3 eulerDegrees, std::optional<glm::vec3> clear = kBlue) {
        GameObject& object = GetScene().CreateGameObject("Camera");
        object.SetTag(std::string(Camera::kMainCameraTag));
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles(eulerDegrees);
        if (clear) {
            object.AddComponent<CameraBackground>(*clear);
        }
        return object.AddComponent<Camera>();
    }

    // The position is the centre of the box and size its full extent, so {0, 1.5, 0} with a size
    // of 1 spans heights 1 to 2. Each call makes a mesh of its own, shared with no other box.
    MeshRenderer& AddBox(glm::vec3 position, glm::vec3 size, Material material) {
        GameObject& object = GetScene().CreateGameObject("Box");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<MeshRenderer>(std::make_shared<MeshData>(MeshLibrary::Box(size)),
                                                 material);
    }

    Light& AddLight(glm::vec3 direction) {
        GameObject& object = GetScene().CreateGameObject("Sun");
        // The up vector is z rather than the usual y, so a light pointing straight down still has
        // a valid rotation. The price is that a direction along z would be parallel to it, and the
        // lights made here all have z = 0.
        object.GetTransform().SetRotation(glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 0, 1)));
        return object.AddComponent<Light>();
    }

    // A sun coming down at 45 degrees along +x, full-strength shadows, over a
    // 12-unit grey ground that casts none (and has no highlight, which would
    // differ from probe to probe).
    Light& AddSunOverGround() {
        // At 45 degrees along +x, a point at height h throws its shadow h units further in x. A
        // unit box centred at (0, 1.5, z) therefore shades the ground from x = 0.5 to x = 2.5,
        // with the middle at x = 1.5, where the tests probe; x = -3 stays in the open.
        Light& sun = AddLight({1, -1, 0});
        sun.shadowStrength = 1.0f;
        GameObject& ground = GetScene().CreateGameObject("Ground");
        MeshRenderer& plane =
            ground.AddComponent<MeshRenderer>(std::make_shared<MeshData>(MeshLibrary::Plane({12, 12})),
                                              Material{.colour = {0.7f, 0.7f, 0.7f, 1}, .gloss = 0});
        plane.castShadows = false;
        return sun;
    }

    // Uses the shared renderer at the size set in SetUp, so LastStats() of sRenderer describes
    // this frame afterwards. The check is an EXPECT because an ASSERT cannot be used in a function
    // that returns a value; the test carries on after a failure.
    Bitmap Draw() {
        Bitmap frame = sRenderer->RenderToBitmap(Screen::Width(), Screen::Height());
        EXPECT_FALSE(frame.Empty());
        return frame;
    }

    // Truncating picks the pixel that contains the point: 40.7 lies in pixel 40, which spans 40 to
    // 41. The camera's screen points count y upwards as PixelAt does, so nothing is flipped. The
    // point has to be inside the frame.
    static glm::ivec2 ScreenPixel(const Camera& camera, glm::vec3 world) {
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        return {static_cast<int>(screen.x), static_cast<int>(screen.y)};
    }

    inline static std::unique_ptr<Window> sWindow;
    inline static std::unique_ptr<Renderer> sRenderer;
    inline static std::string sOpenError;
    // Owns the scene, so every reference returned by the Add helpers dies with it. Tests that loop
    // over cases reset it before making the next one, because assigning a new FrameLoop directly
    // would construct it while the old one was still alive.
    std::unique_ptr<FrameLoop> loop;
};

// Unlit, so no light or shading shifts the colour and a probe can expect pure red.
const Material kUnlitRed{.colour = {1, 0, 0, 1}, .unlit = true};

// One long-lived white particle of size standing where it is emitted.
ParticleSettings StillWhiteParticle(float size, ParticleSprite sprite) {
    // Ranges with equal ends leave nothing to chance, and with playOnAwake off the only particles
    // are those a test emits itself, so a count of exactly one can be expected.
    ParticleSettings settings;
    settings.playOnAwake = false;
    settings.startSpeed = {0, 0};
    settings.startSize = {size, size};
    settings.startLifetime = {10, 10};
    settings.startColour.min = settings.startColour.max = {1, 1, 1, 1};
    settings.sprite = sprite;
    return settings;
}

// The basic order of a frame: background, then scene, then overlay. The quad's coordinates are
// pixels from the bottom-left corner, so min 2 and max 14 cover pixels 2 to 13; (7, 7) lies inside
// and the probes at 20 outside it.
TEST_F(RendererTest, DrawsAnUnlitBoxOverTheClearColourAndTheOverlayOnTop) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    AddBox({0, 0, 0}, {2, 2, 2}, kUnlitRed);
    Renderer::SetOverlay([](QuadBatch& batch) {
        batch.quads.push_back({.min = {2, 2}, .max = {14, 14}, .colour = {0, 1, 0, 1}});
    });

    const Bitmap frame = Draw();
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    EXPECT_TRUE(ColourNear(frame, {32, 48}, kRed));
    EXPECT_TRUE(ColourNear(frame, {32, 90}, kBlue)) << "above the box";
    EXPECT_TRUE(ColourNear(frame, {61, 48}, kBlue)) << "right of the box";
    EXPECT_TRUE(ColourNear(frame, {7, 7}, {0, 1, 0})) << "the quad, at the bottom-left";
    EXPECT_TRUE(ColourNear(frame, {20, 7}, kBlue)) << "right of the quad";
    EXPECT_TRUE(ColourNear(frame, {7, 20}, kBlue)) << "above the quad";
    EXPECT_EQ(sRenderer->LastStats().meshes, 1);
    EXPECT_EQ(sRenderer->LastStats().quads, 1);
}

// The picture must agree with the camera's own conversions, which the input
// and the automation use: a left-handed view, +x to the right both looking
// forward and looking down.
TEST_F(RendererTest, ObjectsAppearWhereTheCameraSaysTheyAre) {
    struct Case {
        const char* name;
        glm::vec3 cameraPosition;
        glm::vec3 cameraEuler;
        bool orthographic;
        glm::vec3 object;
        int side;   // +1: right half of the screen, -1: left half
        int height; // +1: upper half, -1: lower half
    };
    // Each object is placed off the middle so that a mirrored or flipped projection lands in the
    // wrong half. A side or height of 0 leaves that half unchecked: with the camera yawed by 90
    // degrees its right is -z, so the object at z = -1.2 is to the right but on the middle row,
    // where above or below means nothing.
    const Case cases[] = {
        {"forward, +x", {0, 0, -6}, {0, 0, 0}, false, {1.2f, 0.8f, 0}, +1, +1},
        {"forward, -x", {0, 0, -6}, {0, 0, 0}, false, {-1.2f, -0.8f, 0}, -1, -1},
        {"down, +x +z", {0, 8, 0}, {90, 0, 0}, false, {1.2f, 0, 1.8f}, +1, +1},
        {"down, -x -z", {0, 8, 0}, {90, 0, 0}, false, {-1.2f, 0, -1.8f}, -1, -1},
        {"down, yawed 90", {0, 8, 0}, {90, 90, 0}, false, {0, 0, -1.2f}, +1, 0},
        {"orthographic, down", {0, 8, 0}, {90, 0, 0}, true, {1.5f, 0, -2.0f}, +1, -1},
        {"tilted like the game", {0, 14, -6}, {66, 0, 0}, false, {2.0f, 0, 3.0f}, +1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loop.reset();
        loop = std::make_unique<FrameLoop>();
        Camera& camera = AddCamera(c.cameraPosition, c.cameraEuler);
        camera.orthographic = c.orthographic;
        AddBox(c.object, glm::vec3(0.3f), kUnlitRed);
        const Bitmap frame = Draw();

        glm::vec2 sum(0.0f);
        int count = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const glm::u8vec4 pixel = frame.PixelAt(x, y);
                // Takes a pixel for the box when red dominates. On a smoothed edge red and blue
                // share the pixel, so it counts only if the box covers more than about half of it,
                // which keeps the centroid from being pulled outwards.
                if (pixel.r > 128 && pixel.b < 128) {
                    // Half a pixel is added because the camera's screen points are continuous
                    // while x and y name a pixel's lower-left corner. Without it the centroid
                    // would sit half a pixel low and left.
                    sum += glm::vec2(x + 0.5f, y + 0.5f);
                    ++count;
                }
            }
        }
        // Must be fatal: the centroid below divides by count.
        ASSERT_GT(count, 0) << "the box is not in the picture";
        const glm::vec2 centroid = sum / static_cast<float>(count);
        // The independent answer to compare with: the camera's own conversion, its depth dropped
        // by the narrowing to vec2. The 1.5 pixels allowed take up the perspective of a box with
        // some depth and the coarse sampling.
        const glm::vec2 expected(camera.WorldToScreenPoint(c.object));
        EXPECT_NEAR(centroid.x, expected.x, 1.5f);
        EXPECT_NEAR(centroid.y, expected.y, 1.5f);
        if (c.side != 0) {
            EXPECT_EQ(centroid.x > kWidth / 2.0f, c.side > 0) << "centroid x " << centroid.x;
        }
        if (c.height != 0) {
            EXPECT_EQ(centroid.y > kHeight / 2.0f, c.height > 0) << "centroid y " << centroid.y;
        }
    }
}

TEST_F(RendererTest, EdgesAreSmoothedWithEitherAntialiasing) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    MeshRenderer& box = AddBox({0, 0, 0}, {2, 2, 2}, kUnlitRed);
    // The tilt gives edges that cross pixels at changing fractions. Upright edges could fall on
    // pixel borders and leave nothing to blend in any mode.
    box.GetTransform().SetEulerAngles({0, 0, 20});
    struct Case {
        Antialiasing mode;
        int smoothedAtLeast;
    };
    for (const Case c :
         {Case{Antialiasing::Msaa, 30}, Case{Antialiasing::Fxaa, 30}, Case{Antialiasing::None, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Antialiasing is a setting given at creation, so each mode needs a renderer of its own.
        // It draws the same scene in the same context, and the shared sRenderer plays no part
        // here.
        const auto renderer = Renderer::Create({.antialiasing = c.mode});
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->Settings().antialiasing, c.mode);
        EXPECT_EQ(renderer->Settings().samples, c.mode == Antialiasing::Msaa ? 4 : 1);
        const Bitmap frame = renderer->RenderToBitmap(kWidth, kHeight);
        ASSERT_FALSE(frame.Empty());
        // Unsmoothed, every pixel is either red or blue.
        int blended = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const glm::u8vec4 pixel = frame.PixelAt(x, y);
                // Counts pixels that are clearly a mix. Pure red (255, 0, 0) fails on blue and
                // pure blue on red, while an even mix near (128, 0, 128) passes. The margins of 40
                // at both ends keep a faint tint from counting, so the unsmoothed mode can demand
                // exactly zero.
                if (pixel.r > 40 && pixel.r < 215 && pixel.b > 40 && pixel.b < 215) {
                    ++blended;
                }
            }
        }
        if (c.smoothedAtLeast > 0) {
            EXPECT_GE(blended, c.smoothedAtLeast)
                << "pixels on the box's slanted edges should blend red and blue";
        } else {
            EXPECT_EQ(blended, 0);
        }
        EXPECT_TRUE(ColourNear(frame, {32, 48}, kRed)) << "smoothing leaves the inside alone";
    }
}

// The live window may draw the scene smaller; the overlay, which the player
// reads and presses, must stay on the window's own pixels, and a frame at
// full quality after it must not remember the smaller one.
TEST_F(RendererTest, AReducedQualityShrinksTheSceneAloneAndLeavesTheOverlayAsItWas) {
    const Camera& camera = AddCamera({0, 10, 0}, {90, 0, 0});
    AddSunOverGround();
    AddBox({0, 1.5f, 0}, {1, 1, 1}, Material{.colour = {0.9f, 0.9f, 0.9f, 1}});
    // Odd edges and a soft outline: a quad drawn at a smaller size and
    // stretched would not land on these pixels.
    Renderer::SetOverlay([](QuadBatch& batch) {
        batch.quads.push_back({.min = {3, 5},
                               .max = {16, 14},
                               .colour = {0, 1, 0, 1},
                               .cornerRadius = 3.0f,
                               .outlineWidth = 1.5f,
                               .outlineColour = {0, 0, 0, 1}});
    });
    // The reference comes from the shared renderer with its default settings at full quality. The
    // FXAA cases below compare with it byte for byte, so they rely on those defaults giving the
    // same picture as FXAA.
    const Bitmap full = Draw();
    ASSERT_FALSE(full.Empty());

    struct Case {
        Antialiasing mode;
        RenderQuality quality;
        glm::ivec2 sceneSize;
    };
    // The scene size is the window's times the scale, each side rounded to the nearest pixel: 0.7
    // gives 44.8 by 67.2, so 45 by 67, and 0.6 gives 38.4 by 57.6, so 38 by 58.
    const Case cases[] = {
        {Antialiasing::Fxaa, {1.0f, true}, {kWidth, kHeight}}, {Antialiasing::Fxaa, {0.5f, true}, {32, 48}},
        {Antialiasing::Fxaa, {0.7f, false}, {45, 67}},         {Antialiasing::Msaa, {0.6f, true}, {38, 58}},
        {Antialiasing::None, {0.5f, false}, {32, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "antialiasing " << static_cast<int>(c.mode) << ", scale " << c.quality.scale
                     << (c.quality.cheapShadows ? ", cheap shadows" : ""));
        const auto renderer = Renderer::Create({.antialiasing = c.mode});
        ASSERT_NE(renderer, nullptr);
        const Bitmap frame = renderer->RenderToBitmap(kWidth, kHeight, c.quality);
        ASSERT_EQ(frame.width, kWidth);
        ASSERT_EQ(frame.height, kHeight);
        // Shows that the scene really was drawn smaller. The frame keeps the window's size either
        // way, so its dimensions alone would not tell.
        EXPECT_EQ(renderer->LastStats().sceneSize, c.sceneSize);
        // Pixels are looked up with the camera at the full window size although the scene was
        // drawn smaller: after stretching, the box and its shadow must be back in the same places.
        const float boxTop = Luminance(frame, ScreenPixel(camera, {0, 2, 0}));
        const float inShadow = Luminance(frame, ScreenPixel(camera, {1.5f, 0, 0}));
        const float open = Luminance(frame, ScreenPixel(camera, {-3, 0, 0}));
        EXPECT_GT(boxTop, 150.0f) << "the box is where it was";
        EXPECT_LT(inShadow, open * 0.8f) << "and so is its shadow";
        int differing = 0;
        // This corner holds the whole quad, x 3 to 16 and y 5 to 14, with a margin of ground round
        // it, and stays clear of the box in the middle. Counting differences here checks the
        // overlay apart from the softened scene.
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 22; ++x) {
                differing += frame.PixelAt(x, y) == full.PixelAt(x, y) ? 0 : 1;
            }
        }
        EXPECT_TRUE(ColourNear(frame, {9, 9}, {0, 1, 0}));
        if (c.mode == Antialiasing::Fxaa) {
            EXPECT_EQ(differing, 0) << "the quad and the plain ground around it are the full frame's";
            if (c.quality.scale < 1.0f) {
                const auto unfiltered = Renderer::Create({.antialiasing = Antialiasing::None});
                ASSERT_NE(unfiltered, nullptr);
                EXPECT_EQ(unfiltered->RenderToBitmap(kWidth, kHeight, c.quality).rgba, frame.rgba)
                    << "a stretched scene is smoothed by its stretch alone, no filter pass before it";
            }
            // Drawn by the same renderer that has just made the reduced frame, so smaller targets
            // or cheaper shadows left over from it would show as a difference.
            EXPECT_EQ(renderer->RenderToBitmap(kWidth, kHeight).rgba, full.rgba)
                << "a full frame after a reduced one";
        }
    }
}

// At a reduced quality the overlay is kept in a layer and redrawn only where
// its quads changed. After each change the frame must be what a renderer
// drawing that overlay for the first time shows (nothing stale left), and
// within a level of the overlay drawn quad by quad at full quality.
TEST_F(RendererTest, AtAReducedQualityTheOverlayIsRedrawnOnlyWhereItChanged) {
    // One plain colour and no meshes: the scene looks the same at every scale, so whatever differs
    // between two frames comes from the overlay.
    AddCamera({0, 0, -5}, {0, 0, 0}, glm::vec3(0.2f, 0.3f, 0.4f));
    const std::uint32_t texture = TextureRegistry::Register(2, 1, 4, {255, 0, 0, 255, 0, 0, 255, 128});
    std::vector<Quad> quads = {
        {.min = {4, 70},
         .max = {60, 92},
         .colour = {1, 1, 1, 0.9f},
         .cornerRadius = 6,
         .outlineWidth = 2,
         .outlineColour = {0, 0, 0, 1},
         .shadowSize = 3,
         .shadowColour = {0, 0, 0, 0.5f},
         .shadowOffset = {0, -3}},
        {.min = {10, 74}, .max = {30, 88}, .colour = {1, 1, 1, 1}, .texture = texture},
        {.min = {8, 8}, .max = {20, 20}, .colour = {0, 1, 0, 0.6f}, .cornerRadius = 4, .rotation = 0.3f},
    };
    // Holds the vector by reference, so what a step does to quads reaches the next frame without
    // setting the overlay again. Both the renderer under test and the fresh one read the same
    // list.
    Renderer::SetOverlay([&quads](QuadBatch& batch) { batch.quads = quads; });
    const RenderQuality reduced{0.5f, true};
    // Lives through all the steps, since the kept layer is what is being tested. The shared
    // sRenderer would bring in whatever earlier tests had left it with.
    const auto renderer = Renderer::Create();
    ASSERT_NE(renderer, nullptr);

    struct Step {
        const char* name;
        std::function<void()> change;
        bool reused;
        bool wholeFrame; // redrawn whole rather than around the change
    };
    // The steps build on each other and cannot be reordered: moving quads[2] relies on the first
    // quad still being there, and the later steps keep the earlier changes. The moved quad goes
    // from y 8..20 to y 38..50, so both its old and new places need redrawing. A change in the
    // number of quads redraws the whole layer.
    const Step steps[] = {
        {"the first frame", [] {}, false, true},
        {"the same quads", [] {}, true, false},
        {"one quad moved", [&quads] { quads[2].min.y += 30, quads[2].max.y += 30; }, false, false},
        {"a texture's pixels changed",
         [texture] {
             TextureRegistry::Update(texture, {0, 255, 0, 255, 0, 0, 0, 255});
         },
         false, false},
        {"a quad added",
         [&quads] {
             quads.push_back({.min = {40, 10}, .max = {60, 30}, .colour = {1, 0, 1, 1}});
         },
         false, true},
        {"a quad taken away", [&quads] { quads.erase(quads.begin()); }, false, true},
        {"after a frame at full quality, which gave the layer back",
         [&renderer] { renderer->RenderToBitmap(kWidth, kHeight); }, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const Bitmap frame = renderer->RenderToBitmap(kWidth, kHeight, reduced);
        const RenderStats stats = renderer->LastStats();
        EXPECT_EQ(stats.overlayReused, step.reused);
        if (!step.reused) {
            const int whole = kWidth * kHeight;
            // The whole frame is 64 * 96 = 6144 pixels, so a partial redraw has to stay under
            // 3072. The moved quad's old and new places together span about 12 by 42, some 504
            // pixels before any margin, and the textured one 20 by 14.
            EXPECT_TRUE(step.wholeFrame
                            ? stats.overlayRedrawnPixels == whole
                            : stats.overlayRedrawnPixels > 0 && stats.overlayRedrawnPixels < whole / 2)
                << stats.overlayRedrawnPixels << " pixels redrawn";
        }
        // A renderer that has never drawn has no layer to reuse, so its reduced frame shows what
        // the current quads should look like. A remnant of an earlier step in frame would break
        // the byte comparison.
        const auto fresh = Renderer::Create();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(frame.rgba, fresh->RenderToBitmap(kWidth, kHeight, reduced).rgba);
        const Bitmap direct = fresh->RenderToBitmap(kWidth, kHeight);
        int off = 0;
        for (std::size_t i = 0; i < frame.rgba.size(); ++i) {
            // One level is allowed for each channel because blending the quads into a layer and
            // then the layer onto the scene rounds at different moments than blending each quad
            // straight onto the scene.
            off += std::abs(static_cast<int>(frame.rgba[i]) - static_cast<int>(direct.rgba[i])) > 1 ? 1 : 0;
        }
        EXPECT_EQ(off, 0) << "channels more than a level from the overlay drawn quad by quad";
    }
}

TEST_F(RendererTest, BackgroundIsThePlainColourOrTheGradient) {
    struct Case {
        const char* name;
        std::optional<CameraBackground> background;
        glm::vec3 top;
        glm::vec3 bottom;
    };
    CameraBackground gradient({0.2f, 0.4f, 0.6f});
    gradient.gradient = true;
    gradient.bottomColour = {0.9f, 0.8f, 0.7f};
    const Case cases[] = {
        {"plain", CameraBackground({0.3f, 0.6f, 0.1f}), {0.3f, 0.6f, 0.1f}, {0.3f, 0.6f, 0.1f}},
        {"gradient", gradient, {0.2f, 0.4f, 0.6f}, {0.9f, 0.8f, 0.7f}},
        {"none: the default sky", std::nullopt, CameraBackground::kDefaultColour,
         CameraBackground::kDefaultBottomColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loop.reset();
        loop = std::make_unique<FrameLoop>();
        // Created without a background, so that the case alone decides: its own component is
        // copied on below, or none is added and the default sky has to appear.
        Camera& camera = AddCamera({0, 0, -5}, {0, 0, 0}, std::nullopt);
        if (c.background) {
            camera.GetGameObject().AddComponent<CameraBackground>(*c.background);
        }
        const Bitmap frame = Draw();
        // Row 95 is the top and row 0 the bottom. The centre of an end row lies half a row inside
        // the frame, so a gradient there has already left its end colour a little, which the
        // tolerance of 8 takes up.
        EXPECT_TRUE(ColourNear(frame, {kWidth / 2, kHeight - 1}, c.top, 8));
        EXPECT_TRUE(ColourNear(frame, {kWidth / 2, 0}, c.bottom, 8));
        // Sky alone has no edge to smooth: the filtered frame is the sky as drawn.
        const auto filtered = Renderer::Create({.antialiasing = Antialiasing::Fxaa});
        const auto unfiltered = Renderer::Create({.antialiasing = Antialiasing::None});
        ASSERT_TRUE(filtered != nullptr && unfiltered != nullptr);
        EXPECT_EQ(filtered->RenderToBitmap(kWidth, kHeight).rgba,
                  unfiltered->RenderToBitmap(kWidth, kHeight).rgba);
    }
}

TEST_F(RendererTest, LitFacesFollowTheLightAndShadowsFallAlongIt) {
    struct Case {
        bool shadows;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.shadows ? "shadows on" : "shadows off");
        loop.reset();
        loop = std::make_unique<FrameLoop>();
        const Camera& camera = AddCamera({0, 10, 0}, {90, 0, 0});
        Light& sun = AddSunOverGround();
        // Checks the helper rather than the renderer: if the rotation did not give this direction,
        // the shadow would fall elsewhere and the probes below would blame the wrong code.
        ASSERT_NEAR(glm::distance(sun.Direction(), glm::normalize(glm::vec3(1, -1, 0))), 0.0f, 1e-4f);
        sun.shadows = c.shadows;
        AddBox({0, 1.5f, 0}, {1, 1, 1}, Material{.colour = {0.9f, 0.9f, 0.9f, 1}});

        const Bitmap frame = Draw();
        const float boxTop = Luminance(frame, ScreenPixel(camera, {0, 2, 0}));
        // The middle of the shadow, by the 45-degree rule: the box's centre is 1.5 above the
        // ground, so its shadow is centred 1.5 along x. The box itself, seen from above, does not
        // reach that far and cannot hide the spot.
        const float inShadow = Luminance(frame, ScreenPixel(camera, {1.5f, 0, 0}));
        const float open = Luminance(frame, ScreenPixel(camera, {-3, 0, 0}));
        // The light comes down at 45 degrees: the top of the box, facing up,
        // is lit much better than the ambient alone would.
        EXPECT_GT(boxTop, 150.0f);
        if (c.shadows) {
            EXPECT_LT(inShadow, open * 0.8f) << "the ground under the box's shadow should be darker";
            EXPECT_GT(sRenderer->LastStats().shadowCasters, 0);
        } else {
            // With shadows off both probes see the same evenly lit ground, which has no highlight,
            // so they should match to within a few levels.
            EXPECT_NEAR(inShadow, open, 3.0f);
        }
    }
}

// The map is kept while nothing in it moves; a stale one would leave the
// shadow behind where the caster was.
TEST_F(RendererTest, ShadowsFollowACasterThatMovesAndAreKeptWhileNothingDoes) {
    const Camera& camera = AddCamera({0, 10, 0}, {90, 0, 0});
    Light& sun = AddSunOverGround();
    MeshRenderer& box = AddBox({0, 1.5f, -2}, {1, 1, 1}, Material{});
    const glm::vec3 first(1.5f, 0, -2);
    const glm::vec3 second(1.5f, 0, 2);

    // A spot counts as shaded when it is more than a fifth darker than open ground at x = -3 in
    // the same frame. Comparing within one frame avoids fixed brightness values, and no shadow in
    // this test reaches that reference point.
    const auto shaded = [&](const Bitmap& frame, glm::vec3 where) {
        return Luminance(frame, ScreenPixel(camera, where)) <
               0.8f * Luminance(frame, ScreenPixel(camera, {-3, 0, 0}));
    };
    // The shared renderer may have drawn other tests' scenes before this one, so the first frame
    // must also not take over a shadow map kept from them.
    Bitmap frame = Draw();
    EXPECT_FALSE(sRenderer->LastStats().shadowMapReused);
    EXPECT_TRUE(shaded(frame, first));
    EXPECT_FALSE(shaded(frame, second));

    frame = Draw();
    EXPECT_TRUE(sRenderer->LastStats().shadowMapReused) << "nothing moved";
    EXPECT_TRUE(shaded(frame, first));

    // Only z changes, so the shadow moves from z = -2 to z = 2 at the same x = 1.5. Checking both
    // spots catches a stale map, which would keep the old one dark, as well as a missing new
    // shadow.
    box.GetTransform().SetPosition({0, 1.5f, 2});
    frame = Draw();
    EXPECT_FALSE(sRenderer->LastStats().shadowMapReused);
    EXPECT_FALSE(shaded(frame, first));
    EXPECT_TRUE(shaded(frame, second));

    // The sun now comes down along -x, which mirrors the shadow from x = 1.5 to x = -1.5 while the
    // box stays put. A change of light alone has to redraw the map.
    sun.GetTransform().SetRotation(
        glm::quatLookAtLH(glm::normalize(glm::vec3(-1, -1, 0)), glm::vec3(0, 0, 1)));
    frame = Draw();
    EXPECT_FALSE(sRenderer->LastStats().shadowMapReused) << "the sun moved";
    EXPECT_FALSE(shaded(frame, second));
    EXPECT_TRUE(shaded(frame, {-1.5f, 0, 2}));
}

TEST_F(RendererTest, BlendedSurfacesShowWhatIsBehind) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    AddBox({0, 0, 0}, {2, 2, 2}, Material{.colour = {1, 1, 1, 0.5f}, .unlit = true});
    const Bitmap frame = Draw();
    // One half-transparent white layer over blue gives 0.5 * 1 + 0.5 * 0 = 0.5 in red and green,
    // and blue stays 1. If the far side of the box were blended in as well, red and green would
    // reach 0.75.
    EXPECT_TRUE(ColourNear(frame, {32, 48}, {0.5f, 0.5f, 1.0f}, 8));
}

// The GPU copy is keyed by the mesh's address; a new mesh at the address of a
// freed one (which the allocator likes to hand out) must not draw the old one.
TEST_F(RendererTest, AMeshFreedAndReplacedDrawsTheNewOne) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    MeshRenderer& box = AddBox({0, 0, 0}, {2, 2, 2}, Material{.unlit = true});
    box.mesh = std::make_shared<MeshData>(MeshLibrary::Box({2, 2, 2}, {1, 0, 0, 1}));
    EXPECT_TRUE(ColourNear(Draw(), {32, 48}, kRed));
    // The old mesh has to be let go before the new one is made. Assigning the new one directly
    // would allocate it while the old one was still alive, so the two could never share an address
    // and the case would not be tested.
    box.mesh.reset();
    box.mesh = std::make_shared<MeshData>(MeshLibrary::Box({2, 2, 2}, {0, 1, 0, 1}));
    EXPECT_TRUE(ColourNear(Draw(), {32, 48}, {0, 1, 0}));
}

TEST_F(RendererTest, HiddenAndDisabledRenderersAreNotDrawn) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    MeshRenderer& box = AddBox({0, 0, 0}, {2, 2, 2}, kUnlitRed);
    box.SetEnabled(false);
    EXPECT_TRUE(ColourNear(Draw(), {32, 48}, kBlue));
    // Each switch is put back before the next is tried, so the component's and the object's flag
    // are each shown to hide the box alone. The last draw proves the box was only hidden, not
    // lost.
    box.SetEnabled(true);
    box.GetGameObject().SetActive(false);
    EXPECT_TRUE(ColourNear(Draw(), {32, 48}, kBlue));
    box.GetGameObject().SetActive(true);
    EXPECT_TRUE(ColourNear(Draw(), {32, 48}, kRed));
}

TEST_F(RendererTest, ParticlesAreDrawnAsSoftBlobsFacingTheCamera) {
    AddCamera({0, 0, -5}, {0, 0, 0});
    const ParticleSettings settings = StillWhiteParticle(2.0f, ParticleSprite::Soft);
    GameObject& effect = GetScene().CreateGameObject("Sparkle");
    effect.GetTransform().SetPosition({0.5f, 0, 0});
    ParticleSystem& system = effect.AddComponent<ParticleSystem>(settings);
    // With playOnAwake off this is the only particle, which the size check confirms before
    // anything is drawn.
    system.Emit(1);
    ASSERT_EQ(system.Particles().size(), 1u);

    const Camera& camera = *Camera::Main();
    const Bitmap frame = Draw();
    EXPECT_TRUE(ColourNear(frame, ScreenPixel(camera, {0.5f, 0, 0}), {1, 1, 1}, 10)) << "the core is solid";
    // The blob has a size of 2, so it reaches 1 unit from its centre at x = 0.5. This probe sits
    // 0.85 out, inside the soft rim, and should be neither background nor solid white.
    const glm::u8vec4 rim =
        frame.PixelAt(ScreenPixel(camera, {1.35f, 0, 0}).x, ScreenPixel(camera, {0, 0, 0}).y);
    EXPECT_GT(rim.r, 10) << "the rim blends";
    EXPECT_LT(rim.r, 245) << "the rim blends";
    EXPECT_TRUE(ColourNear(frame, ScreenPixel(camera, {0.5f, 1.2f, 0}), kBlue))
        << "a round blob, not a square";
    EXPECT_EQ(sRenderer->LastStats().particles, 1);
}

TEST_F(RendererTest, EachParticleSpriteIsDrawnAsItsShape) {
    // The shader's drawings and ParticleSpriteCoverage (the icons' twin)
    // agree wherever the shape is clearly in or clearly out.
    AddCamera({0, 0, -5}, {0, 0, 0}, glm::vec3(0.0f));
    const Camera& camera = *Camera::Main();
    for (const ParticleSprite sprite :
         {ParticleSprite::Soft, ParticleSprite::Star, ParticleSprite::Heart, ParticleSprite::Twinkle,
          ParticleSprite::Bubble, ParticleSprite::Square, ParticleSprite::Coin}) {
        SCOPED_TRACE("sprite " + std::to_string(static_cast<int>(sprite)));
        const ParticleSettings settings = StillWhiteParticle(3.0f, sprite);
        GameObject& effect = GetScene().CreateGameObject("Sprite");
        ParticleSystem& system = effect.AddComponent<ParticleSystem>(settings);
        system.Emit(1);
        const Bitmap frame = Draw();
        // A point counts where the shape is in or out for a pixel all round,
        // so thin spikes and rims are not judged by where a pixel's centre fell.
        auto clearly = [sprite](float x, float y, bool inside) {
            for (const glm::vec2 step : {glm::vec2(0, 0), glm::vec2(0.1f, 0), glm::vec2(-0.1f, 0),
                                         glm::vec2(0, 0.1f), glm::vec2(0, -0.1f)}) {
                const float cover = ParticleSpriteCoverage(sprite, glm::vec2(x, y) + step);
                if (inside ? cover < 0.95f : cover > 0.05f) {
                    return false;
                }
            }
            return true;
        };
        int checked = 0;
        // A grid of 13 by 13 points from -0.9 to 0.9. The bound is 0.91 because repeated float
        // additions of 0.15 may end slightly above 0.9 and would otherwise drop the last row.
        for (float y = -0.9f; y <= 0.91f; y += 0.15f) {
            for (float x = -0.9f; x <= 0.91f; x += 0.15f) {
                const float cover = ParticleSpriteCoverage(sprite, {x, y});
                if (!clearly(x, y, true) && !clearly(x, y, false)) {
                    continue;
                }
                ++checked;
                // Coverage is given in sprite coordinates where the square runs from -1 to 1. The
                // particle is 3 units across, so half of it is 1.5 and (0.6, 0) in the sprite lies
                // at x = 0.9 in the world.
                const glm::ivec2 pixel = ScreenPixel(camera, {1.5f * x, 1.5f * y, 0.0f});
                EXPECT_TRUE(ColourNear(frame, pixel, glm::vec3(cover > 0.5f ? 1.0f : 0.0f), 40))
                    << "at (" << x << ", " << y << ") coverage " << cover;
            }
        }
        // Guards against passing on nothing: if too few points were clear enough to judge, the
        // loop above would hardly have compared a pixel.
        EXPECT_GT(checked, 20);
        // All sprites share one scene and stand at the same spot, so this one has to be hidden
        // before the next is drawn.
        effect.SetActive(false);
    }
}

// Each case draws one quad over plain black and probes it.
TEST_F(RendererTest, OverlayQuadsHaveRoundedCornersOutlinesShadowsTexturesAndClips) {
    // Two by two texels, red and green in the first row, blue and white in the second. Four
    // different colours make a flip or mirror along either axis visible in the probes.
    const std::uint32_t fourColours = TextureRegistry::Register(
        2, 2, 4, {255, 0, 0, 255, 0, 255, 0, 255, /* second row */ 0, 0, 255, 255, 255, 255, 255, 255});
    // One channel and two texels, the left one empty and the right one full; the quad supplies the
    // colour. It is probed near its ends, away from the middle where the two could blend.
    const std::uint32_t coverage = TextureRegistry::Register(2, 1, 1, {0, 255});
    struct Probe {
        glm::ivec2 point;
        glm::vec3 colour;
    };
    struct Case {
        const char* name;
        Quad quad;
        std::vector<Probe> probes;
    };
    const glm::vec3 black(0.0f);
    const glm::vec3 white(1.0f);
    // Probes sit just to either side of what each case is about. With a radius of 14 the
    // lower-left corner turns round (24, 24), and the centre of pixel (11, 11) is about 17.7 away,
    // so it is black, while (11, 30) on the straight edge is white. The shadow moved down by 10
    // covers y 20 to 50 and shows green at y = 25, below the quad's edge at 30. In the clipped
    // case x = 50 is in the quad and x = 62 in its shadow, yet both are black beyond the clip at
    // 40.
    const Case cases[] = {
        {"rounded corners",
         {.min = {10, 10}, .max = {50, 50}, .colour = {1, 1, 1, 1}, .cornerRadius = 14},
         {{{11, 11}, black}, {{30, 30}, white}, {{11, 30}, white}, {{48, 48}, black}}},
        {"outline inside the edge",
         {.min = {10, 10},
          .max = {50, 50},
          .colour = {1, 1, 1, 1},
          .outlineWidth = 4,
          .outlineColour = {1, 0, 0, 1}},
         {{{12, 30}, {1, 0, 0}}, {{30, 30}, white}, {{8, 30}, black}}},
        {"shadow below",
         {.min = {10, 30},
          .max = {50, 60},
          .colour = {1, 1, 1, 1},
          .shadowSize = 3,
          .shadowColour = {0, 1, 0, 1},
          .shadowOffset = {0, -10}},
         {{{30, 40}, white}, {{30, 25}, {0, 1, 0}}, {{30, 66}, black}}},
        {"texture: uvMin at min, v = 0 the first row",
         {.min = {0, 0}, .max = {40, 40}, .colour = {1, 1, 1, 1}, .texture = fourColours},
         {{{10, 10}, {1, 0, 0}}, {{30, 10}, {0, 1, 0}}, {{10, 30}, {0, 0, 1}}, {{30, 30}, white}}},
        {"coverage texture tints with colour",
         {.min = {0, 0}, .max = {40, 20}, .colour = {1, 1, 0, 1}, .texture = coverage, .alphaTexture = true},
         {{{5, 10}, black}, {{35, 10}, {1, 1, 0}}}},
        {"clipped to a rect, shadow included",
         {.min = {0, 0},
          .max = {60, 60},
          .colour = {1, 1, 1, 1},
          .shadowSize = 3,
          .shadowColour = {0, 1, 0, 1},
          .shadowOffset = {10, 0},
          .clipped = true,
          .clipMin = {20.5f, 0},
          .clipMax = {40, 60}},
         {{{10, 30}, black}, {{30, 30}, white}, {{50, 30}, black}, {{62, 30}, black}}},
    };
    AddCamera({0, 0, -5}, {0, 0, 0}, glm::vec3(0.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renderer::SetOverlay([&c](QuadBatch& batch) { batch.quads.push_back(c.quad); });
        const Bitmap frame = Draw();
        for (const Probe& probe : c.probes) {
            EXPECT_TRUE(ColourNear(frame, probe.point, probe.colour, 12));
        }
    }
}

// A canvas at scale 1 (canvas units are pixels) holding a grey panel over the
// whole middle of the frame; the UI cases build on it.
class UiLayerRenderTest : public RendererTest {
protected:
    static constexpr glm::vec3 kGrey{0.8f, 0.8f, 0.8f};

    // The reference resolution equals the frame, so one canvas unit is one pixel. The panel is
    // centred on (32, 48) and covers x 2 to 62 and y 18 to 78, leaving a strip of scene above and
    // below, which is why (32, 90) still shows the sky.
    void SetUp() override {
        RendererTest::SetUp();
        AddCamera({0, 0, -5}, {0, 0, 0});
        GameObject& object = GetScene().CreateGameObject("Canvas");
        object.AddComponent<Canvas>().referenceResolution = {kWidth, kHeight};
        panel = &Image(object.GetTransform(), "Panel", {0, 0}, {60, 60}, kGrey);
    }

    // Positions are measured from the parent's centre to the rect's own centre: {8, 8} under the
    // panel puts it at pixel (40, 56). The Transform is returned so that it can be the parent of
    // further rects.
    Transform& Rect(Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
        RectTransform& rect = RectTransform::Create(GetScene(), name, &parent);
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect.GetTransform();
    }
    Transform& Image(Transform& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                     glm::vec3 colour) {
        Transform& rect = Rect(parent, name, position, size);
        // The namespace is needed because this member function has the same name as the component
        // and hides it inside the class.
        rect.GetGameObject().AddComponent<rr::Image>().colour = glm::vec4(colour, 1.0f);
        return rect;
    }

    // Emitted by hand only; 1 unit across, standing still.
    static ParticleSettings StillParticles(glm::vec4 colour) {
        ParticleSettings settings;
        settings.playOnAwake = false;
        settings.startSpeed = {0, 0};
        settings.startSize = {1, 1};
        settings.startColour.min = settings.startColour.max = colour;
        return settings;
    }

    // Channels of the window's pixels more than one level from the
    // picture's (the window's format may round a blend its own way).
    static int ChannelsOffThePicture(const Bitmap& picture) {
        // Reads the window's framebuffer, so it has to follow the Render call it judges with
        // nothing drawn in between. The picture must have the same 64 by 96 size, since its bytes
        // are indexed with these constants.
        std::vector<unsigned char> rows(static_cast<std::size_t>(kWidth) * kHeight * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        // GL's rows are bottom first, a Bitmap's top first.
        const std::size_t row = static_cast<std::size_t>(kWidth) * 4;
        int off = 0;
        for (std::size_t y = 0; y < static_cast<std::size_t>(kHeight); ++y) {
            // Row 0 from GL is compared with the picture's last row, 95, which starts at byte 95 *
            // 256 = 24320. Bitmap::PixelAt is not affected by this, as it already counts from the
            // bottom.
            const std::size_t flipped = (static_cast<std::size_t>(kHeight) - 1 - y) * row;
            for (std::size_t i = 0; i < row; ++i) {
                off += std::abs(static_cast<int>(rows[y * row + i]) -
                                static_cast<int>(picture.rgba[flipped + i])) > 1
                           ? 1
                           : 0;
            }
        }
        return off;
    }

    // Belongs to the scene in loop and is set again for each test. A test of this fixture that
    // replaced the loop would leave it dangling.
    Transform* panel = nullptr;
};

// A 30-unit red box on a 40-unit model rect up and right of the screen's
// centre (so a mirrored projection shows), and a green button drawn after the
// model over the box's lower part.
TEST_F(UiLayerRenderTest, AModelStandsOnThePanelBeforeItAndUnderTheButtonAfterIt) {
    // Siblings are drawn in the order they are created: panel, model, button. The model's rect is
    // centred on (40, 56), so the 30-unit box covers x 25 to 55 and y 41 to 71. The button covers
    // y 41 to 51 over it, which makes (40, 62) red and (40, 46) green.
    Transform& model = Rect(*panel, "Model", {8, 8}, {40, 40});
    UiModel& view = model.GetGameObject().AddComponent<UiModel>();
    GameObject& crate = GetScene().CreateGameObject("Crate", &model);
    crate.GetTransform().SetLocalScale(glm::vec3(30.0f));
    crate.AddComponent<MeshRenderer>(std::make_shared<MeshData>(MeshLibrary::Box({1, 1, 1})), kUnlitRed);
    Image(*panel, "Button", {8, -2}, {20, 10}, {0, 1, 0});

    // The same probes must hold for both values, so the box has to stay on its rect and keep its
    // order between panel and button however it is projected.
    for (const float fieldOfView : {0.0f, 30.0f}) {
        SCOPED_TRACE(fieldOfView);
        view.fieldOfView = fieldOfView;
        const Bitmap frame = Draw();
        EXPECT_TRUE(ColourNear(frame, {40, 62}, kRed)) << "the box, over the panel";
        EXPECT_TRUE(ColourNear(frame, {40, 46}, {0, 1, 0})) << "the button, over the box";
        EXPECT_TRUE(ColourNear(frame, {12, 48}, kGrey)) << "the panel beside the box";
        EXPECT_TRUE(ColourNear(frame, {32, 90}, kBlue)) << "the scene above the panel";
        EXPECT_EQ(sRenderer->LastStats().overlayModels, 1);
        // The crate is an ordinary MeshRenderer in the scene's tree, so drawing it by the scene's
        // camera as well would count 2 here.
        EXPECT_EQ(sRenderer->LastStats().meshes, 1) << "drawn by the UI only";
    }
    model.GetGameObject().SetActive(false);
    EXPECT_TRUE(ColourNear(Draw(), {40, 62}, kGrey)) << "a hidden model draws nothing";
    EXPECT_EQ(sRenderer->LastStats().overlayModels, 0);
}

// The window may draw its scene smaller; the UI stays on the window's pixels,
// so every pixel that shows the button is one where a press finds it.
TEST_F(UiLayerRenderTest, AtAReducedQualityTheUiIsDrawnWhereItIsPressed) {
    Transform& model = Rect(*panel, "Model", {8, 8}, {40, 40});
    model.GetGameObject().AddComponent<UiModel>();
    GameObject& crate = GetScene().CreateGameObject("Crate", &model);
    crate.GetTransform().SetLocalScale(glm::vec3(30.0f));
    crate.AddComponent<MeshRenderer>(std::make_shared<MeshData>(MeshLibrary::Box({1, 1, 1})), kUnlitRed);
    // The button is centred on (23, 35), so its edges fall in the middle of pixels: x 12.5 to 33.5
    // and y 29.5 to 40.5. That leaves 20 by 10 fully covered pixels, of which at least 19 by 9
    // must show, and makes a shift of even a fraction of a pixel visible.
    Transform& button = Image(*panel, "Button", {-9, -13}, {21, 11}, {0, 1, 0});
    const Button& press = button.GetGameObject().AddComponent<Button>();
    const Bitmap full = Draw();

    const Bitmap reduced = sRenderer->RenderToBitmap(kWidth, kHeight, {0.5f, true});
    ASSERT_FALSE(reduced.Empty());
    int shown = 0;
    int missed = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (ColourNear(reduced, {x, y}, {0, 1, 0})) {
                ++shown;
                const glm::vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // The press is tried at the pixel's centre. Half-covered edge pixels are a blend,
                // do not pass as green and so are not asked about; the rule tested is that full
                // button colour always means a hit.
                missed += UiInput::HitTest(centre).handler == &press ? 0 : 1;
            }
        }
    }
    EXPECT_GE(shown, 19 * 9) << "the button shows whole";
    EXPECT_EQ(missed, 0) << "pixels of the button where a press would miss it";
    EXPECT_EQ(reduced.rgba, full.rgba)
        << "with sky alone behind the UI, the reduced frame is the full one to the byte";
}

TEST_F(UiLayerRenderTest, MeshesAndParticlesUnderACanvasStayOutOfTheScene) {
    GameObject& stray = GetScene().CreateGameObject("Stray", &Canvas::Stack().front()->GetTransform());
    stray.AddComponent<MeshRenderer>(std::make_shared<MeshData>(MeshLibrary::Box({2, 2, 2})), kUnlitRed);
    ParticleSystem& sparks = stray.AddComponent<ParticleSystem>(StillParticles({1, 1, 1, 1}));
    // The panel would cover the middle of the frame, and a stray box drawn by the scene would go
    // unnoticed under it.
    panel->GetGameObject().SetActive(false);
    Draw(); // lays the canvas out, which places it at the screen's centre
    // Must come after the draw above: laying out the canvas moves it and its children with it. Set
    // now, this world position is the point the scene's camera shows at (32, 48), so a box wrongly
    // drawn by the scene would turn that pixel red.
    stray.GetTransform().SetPosition({0, 0, 0});
    sparks.Emit(1);

    EXPECT_TRUE(ColourNear(Draw(), {32, 48}, kBlue)) << "the box at the scene's origin is the UI's";
    // There is no UiModel or UiParticles above these components either, so neither the scene nor
    // the UI draws them and both counts stay at zero.
    EXPECT_EQ(sRenderer->LastStats().meshes, 0);
    EXPECT_EQ(sRenderer->LastStats().particles, 0);
}

// The window's frame is composed on its own framebuffer where the overlay
// needs no depth (no copy through the plain buffer), and through the plain
// buffer where it does: either way it shows what a picture of it holds. The
// window's format may round a blend its own way: the UI's soft edges may be
// a level apart.
TEST_F(UiLayerRenderTest, TheWindowShowsWhatAPictureOfTheFrameHolds) {
    AddBox({0.5f, 2.2f, 0}, {1, 1, 1}, kUnlitRed); // in the scene, above the panel: FXAA has an edge
    Transform& model = Rect(*panel, "Model", {8, 8}, {40, 40});
    model.GetGameObject().AddComponent<UiModel>();
    GameObject& crate = GetScene().CreateGameObject("Crate", &model);
    crate.GetTransform().SetLocalScale(glm::vec3(30.0f));
    crate.AddComponent<MeshRenderer>(std::make_shared<MeshData>(MeshLibrary::Box({1, 1, 1})), kUnlitRed);
    Image(*panel, "Button", {-9, -13}, {21, 11}, {0, 1, 0});

    struct Case {
        Antialiasing mode;
        RenderQuality quality;
        bool model;
    };
    const Case cases[] = {
        {Antialiasing::Fxaa, {1.0f, false}, false}, {Antialiasing::Fxaa, {0.5f, true}, false},
        {Antialiasing::Fxaa, {1.0f, false}, true},  {Antialiasing::Fxaa, {0.5f, true}, true},
        {Antialiasing::Msaa, {1.0f, false}, false}, {Antialiasing::Msaa, {0.6f, true}, true},
        {Antialiasing::None, {0.5f, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "antialiasing " << static_cast<int>(c.mode) << ", scale "
                                          << c.quality.scale << (c.model ? ", a model in the UI" : ""));
        // Switches between the two ways of composing the window: an active model makes the overlay
        // need depth, a hidden one does not. The overlayModels count below confirms which was
        // meant.
        model.GetGameObject().SetActive(c.model);
        const auto renderer = Renderer::Create({.antialiasing = c.mode});
        ASSERT_NE(renderer, nullptr);
        const Bitmap picture = renderer->RenderToBitmap(kWidth, kHeight, c.quality);
        ASSERT_FALSE(picture.Empty());
        // Wipes the window first, because its pixels survive from one case to the next: if Render
        // left some untouched, an earlier case's similar frame could hide it.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->Render(kWidth, kHeight, c.quality);
        EXPECT_EQ(renderer->LastStats().overlayModels, c.model ? 1 : 0);
        EXPECT_EQ(ChannelsOffThePicture(picture), 0) << "channels more than one level from the picture's";
    }
}

// A splash or a loading screen covers the frame with one opaque panel: the
// window then shows the overlay alone, without drawing the scene under it,
// and still what a picture of the frame holds. Anything the scene could show
// through draws it.
TEST_F(UiLayerRenderTest, AnOpaquePanelOverTheWholeFrameHidesTheScene) {
    AddBox({0.0f, 0.0f, 0}, {1, 1, 1}, kUnlitRed);
    rr::Image& image = *panel->GetGameObject().GetComponent<rr::Image>();
    RectTransform& rect = *panel->GetGameObject().GetComponent<RectTransform>();
    // The model has no mesh under it, so it adds nothing to the mesh count; its presence alone is
    // enough to require the depth buffer.
    Transform& model = Rect(*panel, "Model", {8, 8}, {20, 20});
    model.GetGameObject().AddComponent<UiModel>();
    struct Case {
        const char* name;
        glm::vec2 size;
        float alpha;
        bool model;
        bool hidden;
    };
    // A single difference separates each later case from the first. A panel 4 units narrower than
    // the frame leaves 2-pixel strips of scene at the left and right, an alpha of 0.9 lets the
    // scene through, and the model needs depth; in each of these the scene has to be drawn.
    const Case cases[] = {
        {"the whole frame, opaque", {kWidth, kHeight}, 1.0f, false, true},
        {"beyond the frame, opaque", {kWidth + 20, kHeight + 20}, 1.0f, false, true},
        {"a margin of the scene round it", {kWidth - 4, kHeight}, 1.0f, false, false},
        {"see-through", {kWidth, kHeight}, 0.9f, false, false},
        {"a model in the UI needs the depth buffer", {kWidth, kHeight}, 1.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rect.sizeDelta = c.size;
        image.colour.a = c.alpha;
        model.GetGameObject().SetActive(c.model);
        const auto renderer = Renderer::Create({});
        ASSERT_NE(renderer, nullptr);
        const Bitmap picture = renderer->RenderToBitmap(kWidth, kHeight, {1.0f, false});
        ASSERT_FALSE(picture.Empty());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->Render(kWidth, kHeight, {1.0f, false});
        EXPECT_EQ(renderer->LastStats().sceneHidden, c.hidden);
        // The red box in the scene is the only mesh there is, so this count tells directly whether
        // the scene was drawn or skipped.
        EXPECT_EQ(renderer->LastStats().meshes, c.hidden ? 0 : 1);
        EXPECT_EQ(ChannelsOffThePicture(picture), 0) << "channels more than one level from the picture's";
    }
}

// One still particle of 1 unit on a holder scaled by 20: a 20-pixel soft
// blob, drawn as the scene draws its sprite.
TEST_F(UiLayerRenderTest, UiParticlesDrawOverThePanelInTheHoldersUnits) {
    // The holder sits at pixel (42, 58) and the blob's radius is 10 pixels. The probe 4 above the
    // centre is in the solid core, 8 above in the rim and 12 above past the edge. At (50, 66), 8
    // across and 8 up, the distance is about 11.3, outside the disc though inside a 20-pixel
    // square.
    Transform& holder = Rect(*panel, "Confetti", {10, 10}, {0, 0});
    holder.SetLocalScale(glm::vec3(20.0f));
    holder.GetGameObject().AddComponent<ParticleSystem>(StillParticles({1, 1, 0, 1})).Emit(1);
    holder.GetGameObject().AddComponent<UiParticles>();

    const Bitmap frame = Draw();
    EXPECT_TRUE(ColourNear(frame, {42, 58}, {1, 1, 0})) << "the disc's centre";
    EXPECT_TRUE(ColourNear(frame, {42, 62}, {1, 1, 0}, 10)) << "the solid core";
    EXPECT_FALSE(ColourNear(frame, {42, 66}, {1, 1, 0})) << "the rim blends";
    EXPECT_FALSE(ColourNear(frame, {42, 66}, kGrey)) << "the rim blends";
    EXPECT_TRUE(ColourNear(frame, {42, 70}, kGrey)) << "past its edge";
    EXPECT_TRUE(ColourNear(frame, {50, 66}, kGrey)) << "a round disc, not a square";
    EXPECT_EQ(sRenderer->LastStats().particles, 0) << "not drawn in the scene as well";
}

} // namespace
} // namespace rr
