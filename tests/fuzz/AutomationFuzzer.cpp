#include "engine/app/Application.h"
#include "engine/app/AutomationServer.h"
#include "engine/app/EngineCommands.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/LaunchOptions.h"
#include "engine/app/SceneLoader.h"
#include "engine/app/UiAutomation.h"
#include "engine/base/Log.h"
#include "engine/base/ManualClock.h"
#include "engine/base/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "game/content/GameIcons.h"
#include "game/scene/GameScene.h"
#include "tests/fuzz/FuzzLines.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// The game headless, as `ringroad --headless` runs it over a memory store,
// with each input a script of command lines. The game is built once and
// lives across inputs, as a long QA session would drive it. Every line that
// is not skipped must get one JSON object with "ok" back, whatever its bytes.
// Left out: what writes files (screenshot, icons), ends the session (quit),
// rebuilds the whole scene (scene-load, scene-reload), or runs the clock for
// long (frames, advance beyond a few frames), which only makes inputs slow.
namespace {

constexpr std::size_t kMaxLines = 8;
constexpr long long kMaxFrames = 2;
constexpr double kMaxAdvanceSeconds = 1.0 / 30.0;

class HeadlessGame {
public:
    HeadlessGame() : prefs(store), commands(automation, loop, prefs, &clock) {
        options.headless = true;
        rr::Random::InitState(options.SeedOr(1));
        rr::WallClock::SetCurrent(&clock);
        rr::Preferences::Install(&prefs);
        GameIcons::RegisterTextSprites();
        rr::RegisterUiAutomation(commands);
        context.scenes.AddStartupHook([this] { StartServices(context); });
        context.scenes.AddScene("game", [this] { BuildGameScene(context); });
        loop.GetScenes().Start(options.scene);
    }

    rr::LaunchOptions options;
    rr::ManualClock clock;
    rr::MemoryPreferenceStore store;
    rr::Preferences prefs;
    rr::FrameLoop loop;
    rr::AutomationServer automation;
    rr::EngineCommands commands;
    rr::GameContext context{options, loop, loop.GetScenes(), prefs, automation, commands, nullptr};
};

bool Fuzzed(std::string_view line) {
    rr::AutomationServer::Arguments words;
    std::string error;
    if (!rr::AutomationServer::Tokenize(line, words, error) || words.empty()) {
        return true;
    }
    constexpr std::array<std::string_view, 5> kLeftOut = {"screenshot", "icons", "quit", "scene-load",
                                                          "scene-reload"};
    for (const std::string_view command : kLeftOut) {
        if (words[0] == command) {
            return false;
        }
    }
    long long frames = 0;
    double seconds = 0.0;
    if (words[0] == "frames" && words.size() > 1 && rr::AutomationArgs::ParseInt(words[1], frames)) {
        return frames <= kMaxFrames;
    }
    if (words[0] == "advance" && words.size() > 1 && rr::AutomationArgs::ParseDouble(words[1], seconds)) {
        return seconds <= kMaxAdvanceSeconds;
    }
    return true;
}

void ExpectAnswer(const std::string& answer, std::string_view line) {
    if (answer.empty()) {
        return;
    }
    const nlohmann::json reply = nlohmann::json::parse(answer, nullptr, false);
    if (reply.is_discarded() || !reply.is_object() || !reply.contains("ok") || !reply["ok"].is_boolean()) {
        std::fprintf(stderr, "line \"%.*s\" answered %s\n", static_cast<int>(line.size()), line.data(),
                     answer.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rr::Log::SetConsoleEnabled(false);
    static HeadlessGame game;
    std::size_t lines = 0;
    ForEachLine(std::string_view(reinterpret_cast<const char*>(data), size), [&lines](std::string_view line) {
        if (++lines <= kMaxLines && Fuzzed(line)) {
            ExpectAnswer(game.automation.Execute(line), line);
        }
    });
    return 0;
}
