/*
 * Runs the engine from its command line against a small scene of known colours and checks what
 * comes out: the PNG files, the JSON lines on stdout and the exit code. The picture tests go
 * through the real entry point, with the scene builder handed in as a callback, then read the
 * files back and compare single pixels. Two further tests skip that path: one sends a screenshot
 * command to an automation server that has no renderer behind it, the other feeds argument lists
 * straight to the option parser and compares results or exact error texts.
 */
#include "engine/app/Application.h"
#include "engine/app/AutomationServer.h"
#include "engine/app/EngineCommands.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/LaunchOptions.h"
#include "engine/app/SceneLoader.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Bitmap.h"
#include "engine/render/CameraBackground.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Screen.h"
#include "tests/engine/prefs/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <vector>

namespace rr {
namespace {

// A red unlit box in the middle of a blue view, a green overlay square at the
// bottom-left.
void BuildKnownScene(GameContext& context) {
    Scene& scene = context.loop.GetScene();
    GameObject& camera = scene.CreateGameObject("Camera");
    camera.SetTag(std::string(Camera::kMainCameraTag));
    camera.GetTransform().SetPosition({0, 0, -5});
    camera.AddComponent<CameraBackground>(glm::vec3(0, 0, 1));
    camera.AddComponent<Camera>();

    GameObject& box = scene.CreateGameObject("Box");
    // Unlit, because the pixel checks compare for exactly (255, 0, 0), and shading would shift the
    // red.
    box.AddComponent<MeshRenderer>(std::make_shared<MeshData>(MeshLibrary::Box({2, 2, 2})),
                                   Material{.colour = {1, 0, 0, 1}, .unlit = true});
    // The overlay is set through a static call, not on the scene, so the lambda captures nothing
    // and holds no reference to this context.
    Renderer::SetOverlay([](QuadBatch& batch) {
        batch.quads.push_back({.min = {0, 0}, .max = {10, 10}, .colour = {0, 1, 0, 1}});
    });
}

struct GameRun {
    int exitCode;
    std::string output;
};

// Takes the words by value so that the program name can be put in front, where argv[0] belongs.
// Returns the exit code together with all that was printed during the run.
GameRun RunGame(std::vector<std::string> words) {
    words.insert(words.begin(), "ringroad");
    // These pointers reach into the strings of words, so words must not change from here until
    // Main returns; the insert above has to come first.
    std::vector<const char*> argv;
    for (const std::string& word : words) {
        argv.push_back(word.c_str());
    }
    ::testing::internal::CaptureStdout();
    const int exitCode =
        Application::Main(static_cast<int>(argv.size()), argv.data(), [](GameContext& context) {
            // Only registers the builder under a name. The scene is built when the lambda is
            // called, and it holds context by reference.
            context.scenes.AddScene("game", [&context] { BuildKnownScene(context); });
        });
    return {exitCode, ::testing::internal::GetCapturedStdout()};
}

// The ASSERT lines return from this helper only, so the caller carries on, and a failed first
// picture does not stop the check of a second one.
void ExpectKnownPicture(const std::filesystem::path& file, int width, int height) {
    std::string error;
    const Bitmap picture = Bitmap::ReadPng(file, error);
    ASSERT_FALSE(picture.Empty()) << error;
    ASSERT_EQ(picture.width, width);
    ASSERT_EQ(picture.height, height);
    // Converting to u8vec3 drops alpha, so opacity gets its own check.
    const auto expect = [&](glm::ivec2 point, glm::u8vec3 colour, const char* what) {
        const glm::u8vec4 pixel = picture.PixelAt(point.x, point.y);
        EXPECT_EQ(glm::u8vec3(pixel), colour) << what << " at (" << point.x << ", " << point.y << ")";
        EXPECT_EQ(pixel.a, 255) << what;
    };
    expect({width / 2, height / 2}, {255, 0, 0}, "the box");
    expect({4, 4}, {0, 255, 0}, "the overlay square, bottom-left in the file's picture");
    // Together with the point above this fixes which way up the picture is. At height 90 the two
    // rows are 4 and 85; a flipped picture would have green and blue swapped and fail both.
    expect({4, height - 5}, {0, 0, 255}, "the clear colour at the top-left");
    expect({width - 3, height / 2}, {0, 0, 255}, "the clear colour right of the box");
}

TEST(ScreenshotModeTest, WritesThePictureOfTheSceneWithNoDisplay) {
    test::TempFolder folder;
    const auto shot = folder.Path() / "shot.png";
    const auto early = folder.Path() / "early.png";
    const auto script = folder.Path() / "script.txt";
    // The stream is a temporary that closes at the end of this statement, so the script is fully
    // on disk before the run reads it.
    std::ofstream(script) << "advance 0.5\nscreenshot " << early.string() << "\n";

    setenv("DISPLAY", "", 1); // nothing here may need one
    // Width and height differ so that a mix-up of the two fails the size check. The run takes two
    // pictures, one by the script and one by the option, and both must have this size.
    const GameRun run = RunGame({"--screenshot", shot.string(), "--at", "0.25", "--size", "60x90", "--script",
                                 script.string(), "--data-dir", folder.Path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ExpectKnownPicture(shot, 60, 90);
    ExpectKnownPicture(early, 60, 90);

    // The script's answers come first on stdout, one JSON line each.
    std::istringstream lines(run.output);
    std::string line;
    // The first line answers "advance", the second "screenshot", in script order.
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(nlohmann::json::parse(line)["ok"], true) << line;
    ASSERT_TRUE(std::getline(lines, line));
    const auto answer = nlohmann::json::parse(line);
    EXPECT_EQ(answer["ok"], true) << line;
    EXPECT_EQ(answer["file"], early.string());
}

TEST(ScreenshotModeTest, AFileThatCannotBeWrittenEndsTheRunWithAnError) {
    test::TempFolder folder;
    // The folder "missing" is never created, so the path has no parent to write into.
    const GameRun run = RunGame({"--screenshot", (folder.Path() / "missing" / "shot.png").string(),
                                 "--data-dir", folder.Path().string()});
    EXPECT_EQ(run.exitCode, 1);
}

TEST(ScreenshotModeTest, HeadlessRunsAnswerThatRenderingIsUnavailable) {
    MemoryPreferenceStore store;
    Preferences prefs(store);
    FrameLoop loop;
    AutomationServer server;
    // Nothing calls this object by name; it is built for its effect on the server, and must stay
    // alive while the server executes the command. The null last argument is what makes this a run
    // without rendering.
    EngineCommands commands(server, loop, prefs, nullptr);
    const auto answer = nlohmann::json::parse(server.Execute("screenshot /tmp/never.png"));
    EXPECT_EQ(answer["ok"], false);
    EXPECT_NE(answer["error"].get<std::string>().find("rendering is unavailable"), std::string::npos)
        << answer;
    EXPECT_FALSE(std::filesystem::exists("/tmp/never.png"));
}

TEST(ScreenshotModeTest, CommandLineOfTheRenderingModes) {
    // A row with an error uses only words and error; its other values are not compared. The
    // defaults let rows without the frame-rate options stop after at.
    struct Case {
        std::vector<std::string> words;
        const char* error; // nullptr: parses
        std::optional<LaunchOptions::Size> size;
        double at;
        std::optional<double> fpsReport = std::nullopt;
        double fpsSettle = 0.0;
    };
    // The rows pin limits and pairings: --size may stand alone, while --at and --fps-settle need
    // their partner option. Zero is refused for --fps-report, and "540x960x2" is refused whole
    // instead of being read as 540x960. In "--at -1" the word with the dash is taken as the value,
    // not as another option.
    const Case cases[] = {
        {{"--screenshot", "a.png"}, nullptr, std::nullopt, 0.0},
        {{"--screenshot", "a.png", "--at", "2.5", "--size", "1080x1920"},
         nullptr,
         LaunchOptions::Size{1080, 1920},
         2.5},
        {{"--size", "300x400"}, nullptr, LaunchOptions::Size{300, 400}, 0.0},
        {{"--screenshot"}, "--screenshot needs a value", std::nullopt, 0.0},
        {{"--screenshot", "a.png", "--headless"},
         "--screenshot renders and --headless does not; choose one",
         std::nullopt,
         0.0},
        {{"--at", "3"}, "--at goes with --screenshot FILE", std::nullopt, 0.0},
        {{"--screenshot", "a.png", "--at", "-1"},
         "--at takes seconds from 0 to 86400, not '-1'",
         std::nullopt,
         0.0},
        {{"--size", "540"},
         "--size takes WIDTHxHEIGHT in pixels, each from 16 to 8192, not '540'",
         std::nullopt,
         0.0},
        {{"--size", "8x8"},
         "--size takes WIDTHxHEIGHT in pixels, each from 16 to 8192, not '8x8'",
         std::nullopt,
         0.0},
        {{"--size", "540x960x2"},
         "--size takes WIDTHxHEIGHT in pixels, each from 16 to 8192, not '540x960x2'",
         std::nullopt,
         0.0},
        {{"--fps-report", "12.5", "--size", "1080x1920"},
         nullptr,
         LaunchOptions::Size{1080, 1920},
         0.0,
         12.5},
        {{"--render-scale", "0.2"},
         "--render-scale takes a scale from 0.25 to 1, not '0.2'",
         std::nullopt,
         0.0},
        {{"--fps-report", "0"}, "--fps-report takes seconds above 0 up to 86400, not '0'", std::nullopt, 0.0},
        {{"--fps-report", "5", "--headless"},
         "--fps-report measures the window; it goes with neither --headless nor --screenshot",
         std::nullopt,
         0.0},
        {{"--screenshot", "a.png", "--fps-report", "5"},
         "--fps-report measures the window; it goes with neither --headless nor --screenshot",
         std::nullopt,
         0.0},
        {{"--fps-report", "10", "--fps-settle", "2"}, nullptr, std::nullopt, 0.0, 10.0, 2.0},
        {{"--fps-settle", "2"}, "--fps-settle goes with --fps-report SECONDS", std::nullopt, 0.0},
        {{"--fps-report", "10", "--fps-settle", "-1"},
         "--fps-settle takes seconds from 0 to 86400, not '-1'",
         std::nullopt,
         0.0},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"ringroad"};
        std::string joined;
        for (const std::string& word : c.words) {
            argv.push_back(word.c_str());
            joined += word + " ";
        }
        // Names the row in each failure message, since all rows share the same checks.
        SCOPED_TRACE(joined);
        std::string error;
        const auto options = LaunchOptions::Parse(static_cast<int>(argv.size()), argv.data(), error);
        if (c.error != nullptr) {
            EXPECT_FALSE(options);
            // The whole text is compared, so rewording a message in the parser means changing its
            // row too.
            EXPECT_EQ(error, c.error);
            continue;
        }
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->size.has_value(), c.size.has_value());
        // The check above does not stop the test, so this guards against reading an empty size.
        if (c.size && options->size) {
            EXPECT_EQ(options->size->width, c.size->width);
            EXPECT_EQ(options->size->height, c.size->height);
        }
        EXPECT_DOUBLE_EQ(options->screenshotAt, c.at);
        // Compares the optionals themselves: an absent value equals only an absent one, never 0.
        EXPECT_EQ(options->fpsReport, c.fpsReport);
        EXPECT_DOUBLE_EQ(options->fpsSettle, c.fpsSettle);
    }
}

} // namespace
} // namespace rr
