// The game's own figures on its biggest lot (template 70, 15x25, 45 cars),
// with the whole game scene built as the executable builds it:
//   BM_Level70EveryCarDriving  one headless frame while every car drives
//                              (p50_ms, p99_ms) and headless play speed as a
//                              multiple of real time (realtime_x);
//   BM_Level70CarPressFrame    the frame in which a finger lands on a car;
//   BM_Level70IdleFrame        the same level's frame without a press, to
//                              compare the press frame with;
//   BM_WinScreenFrame          a frame with the win screen open (the needle
//                              sweeping, the multiplier worked out, the
//                              canvas laid out), rendering aside.
// docs/PERFORMANCE.md says how scripts/measure runs them.

#include "engine/app/Application.h"
#include "engine/app/AutomationServer.h"
#include "engine/app/EngineCommands.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/LaunchOptions.h"
#include "engine/app/UiAutomation.h"
#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"
#include "engine/base/ManualClock.h"
#include "engine/base/Random.h"
#include "engine/base/SystemClock.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Camera.h"
#include "game/scene/GameScene.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <time.h>
#include <vector>

namespace {

constexpr int kLevel = 70;
// Game time timed after every car is launched: long enough that the first
// cars reach the ring and leave, short enough that most are still driving.
constexpr int kDrivingFrames = 300;
constexpr double kDragLength = 2.0;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The headless game as the executable runs it: the game scene on a frame
// loop, a manual wall clock, saved state in memory, silent audio.
class HeadlessGame {
public:
    HeadlessGame()
        : mClock(rr::SystemClock().NowUtc()), mPrefs(mStore), mAudio(rr::AudioDevice::Mode::Headless) {
        rr::Log::SetConsoleEnabled(false);
        rr::Random::InitState(mOptions.SeedOr(1));
        rr::WallClock::SetCurrent(&mClock);
        rr::Preferences::Install(&mPrefs);
        rr::RegisterUiAutomation(mCommands);
        rr::GameContext context{mOptions, mLoop, mLoop.GetScenes(), mPrefs, mAutomation, mCommands, nullptr};
        BuildGameScene(context);
        mLoop.RunFrames(1);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
    ~HeadlessGame() {
        rr::Preferences::Install(nullptr);
        rr::WallClock::SetCurrent(nullptr);
    }

    nlohmann::json Send(const std::string& command) {
        nlohmann::json answer = nlohmann::json::parse(mAutomation.Execute(command));
        if (!answer.value("ok", false)) {
            throw std::runtime_error(command + ": " + answer.dump());
        }
        return answer;
    }

    // Builds the level afresh and drags every car forward, as a player
    // clearing the lot as fast as they can.
    void LaunchEveryCar() {
        for (const nlohmann::json& car : Send("level-start " + std::to_string(kLevel))["cars"]) {
            const double yaw = glm::radians(car["yaw"].get<double>());
            Send("drag " + car["path"].get<std::string>() + " " +
                 std::to_string(kDragLength * std::sin(yaw)) + " " +
                 std::to_string(kDragLength * std::cos(yaw)));
        }
    }

    // Seconds of this thread's processor time (user and kernel) one headless
    // frame took: on a shared machine the wall clock also counts the time
    // other processes held the core, which would swamp the p99.
    double TimedFrame() {
        const double start = ThreadSeconds();
        mLoop.RunFrame(rr::FrameLoop::kHeadlessFrame);
        return ThreadSeconds() - start;
    }

    // A car's screen point, for a press on it.
    glm::vec2 ScreenPointOf(const nlohmann::json& car) const {
        const std::vector<float> world = car["position"].get<std::vector<float>>();
        return glm::vec2(rr::Camera::Main()->WorldToScreenPoint({world[0], world[1], world[2]}));
    }

    rr::PointerRouter& Pointer() { return mLoop.GetPointerRouter(); }

private:
    rr::LaunchOptions mOptions;
    rr::ManualClock mClock;
    rr::MemoryPreferenceStore mStore;
    rr::Preferences mPrefs;
    rr::AudioDevice mAudio;
    rr::FrameLoop mLoop;
    rr::AutomationServer mAutomation;
    rr::EngineCommands mCommands{mAutomation, mLoop, mPrefs, &mClock};
};

HeadlessGame& Game() {
    static HeadlessGame game;
    return game;
}

double Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) {
        return 0.0;
    }
    const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(rank), samples.end());
    return samples[rank];
}

void ReportFrames(benchmark::State& state, const std::vector<double>& frames) {
    double total = 0.0;
    for (const double frame : frames) {
        total += frame;
    }
    state.counters["p50_ms"] = Percentile(frames, 0.50) * 1e3;
    state.counters["p99_ms"] = Percentile(frames, 0.99) * 1e3;
    state.counters["realtime_x"] = static_cast<double>(frames.size()) * rr::FrameLoop::kHeadlessFrame / total;
}

void BM_Level70EveryCarDriving(benchmark::State& state) {
    HeadlessGame& game = Game();
    std::vector<double> frames;
    for (auto _ : state) {
        game.LaunchEveryCar();
        double iteration = 0.0;
        for (int frame = 0; frame < kDrivingFrames; ++frame) {
            frames.push_back(game.TimedFrame());
            iteration += frames.back();
        }
        state.SetIterationTime(iteration);
    }
    ReportFrames(state, frames);
}
BENCHMARK(BM_Level70EveryCarDriving)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

// Each iteration presses a parked car and times that frame; the release and
// its frame are not timed. A press without a move launches nothing.
void PressFrames(benchmark::State& state, bool press) {
    HeadlessGame& game = Game();
    const nlohmann::json cars = game.Send("level-start " + std::to_string(kLevel))["cars"];
    std::vector<double> frames;
    std::size_t next = 0;
    for (auto _ : state) {
        const glm::vec2 point = game.ScreenPointOf(cars[next++ % cars.size()]);
        if (press) {
            game.Pointer().PressAt(point);
        }
        frames.push_back(game.TimedFrame());
        state.SetIterationTime(frames.back());
        if (press) {
            game.Pointer().Release(point);
        }
        game.TimedFrame();
    }
    ReportFrames(state, frames);
}

void BM_Level70CarPressFrame(benchmark::State& state) {
    PressFrames(state, true);
}
BENCHMARK(BM_Level70CarPressFrame)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

void BM_Level70IdleFrame(benchmark::State& state) {
    PressFrames(state, false);
}
BENCHMARK(BM_Level70IdleFrame)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

// The first level won, its win screen open with the needle running; each
// iteration times one frame.
void BM_WinScreenFrame(benchmark::State& state) {
    HeadlessGame& game = Game();
    game.Send("network on");
    game.Send("level-start 0");
    game.Send("drag Level/Cars/0 0 2");
    game.Send("advance 4.5");
    const nlohmann::json open = game.Send("state")["dialogs"];
    if (std::find(open.begin(), open.end(), "dialogWin") == open.end()) {
        state.SkipWithError("the win screen did not open");
        return;
    }
    std::vector<double> frames;
    for (auto _ : state) {
        frames.push_back(game.TimedFrame());
        state.SetIterationTime(frames.back());
    }
    ReportFrames(state, frames);
}
BENCHMARK(BM_WinScreenFrame)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace
