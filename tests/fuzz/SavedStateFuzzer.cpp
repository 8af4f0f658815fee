#include "engine/app/FrameLoop.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/base/ManualClock.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/core/DataGame.h"
#include "game/core/DataTask.h"
#include "game/meta/CountDownDaily.h"
#include "game/meta/CountDownDailyTask.h"
#include "game/meta/ShopKind.h"
#include "game/modes/CountDownChallenge.h"
#include "game/modes/CountDownRushMode.h"
#include "tests/fuzz/FuzzLines.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// A saved game as the store may hold it after a damaged file, a save from
// another build or a hand edit: one KEY=VALUE per line, the value an int, a
// float or else text; a value opening with " is text whatever follows (the
// date stamps are saved as text). "@clock=ISO" sets the wall clock instead. The game
// starts over it (its saved state, the heart displays, the login calendar
// and the daily tasks' day, two frames) and reads back every ranged value;
// whatever was saved, each must come back within its range.
namespace {

rr::PreferenceValue ValueOf(std::string_view text) {
    if (text.starts_with('"')) {
        return std::string(text.substr(1));
    }
    std::int32_t whole = 0;
    const char* end = text.data() + text.size();
    if (auto [at, error] = std::from_chars(text.data(), end, whole); error == std::errc() && at == end) {
        return whole;
    }
    float number = 0.0f;
    if (auto [at, error] = std::from_chars(text.data(), end, number); error == std::errc() && at == end) {
        return number;
    }
    return std::string(text);
}

void Fill(rr::MemoryPreferenceStore& store, rr::ManualClock& clock, std::string_view input) {
    ForEachLine(input, [&store, &clock](std::string_view line) {
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return;
        }
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (key != "@clock") {
            store.Set(key, ValueOf(value));
        } else if (const auto now = rr::DateTime::ParseIso(value, rr::DateTimeKind::Utc)) {
            clock.SetUtc(*now);
        }
    });
}

void Expect(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "saved state read back out of range: %s\n", what);
        std::abort();
    }
}

template <class T>
T& Display(rr::Scene& scene, const char* name) {
    rr::GameObject& object = scene.CreateGameObject(name);
    T& display = object.AddComponent<T>();
    display.timerText = object.AddComponent<rr::Text>();
    if constexpr (std::is_base_of_v<HeartCountDown, T>) {
        display.curHeartTxt =
            scene.CreateGameObject("Count", &object.GetTransform()).AddComponent<rr::Text>();
    }
    return display;
}

// A label of a time left: never negative.
void ExpectLabel(const rr::Ref<rr::Text>& label, const char* what) {
    Expect(label->text.find('-') == std::string::npos, what);
}

void ReadBack(const DataGame& data, const DataTask& tasks) {
    Expect(data.GetCurrentLevel() >= 0 && data.GetCurrentLevel() <= DataGame::kLevelCeiling, "LEVEL");
    Expect(data.GetCurrentDay() >= 1 && data.GetCurrentDay() <= DataGame::kLoginDays, "DAY");
    for (int type = 0; type < 4; ++type) {
        const ShopKind& kind = ShopKind::Of(type);
        const int inUse = kind.inUse->Read();
        Expect(inUse >= 0 && inUse < kind.count, "skin in use");
        Expect(kind.Price() >= kind.price.min && kind.Price() <= ShopKind::kPriceCeiling, "price");
        for (const int id : kind.NotOwned()) {
            Expect(id >= 0 && id < kind.count && !kind.IsOwned(id), "skin not owned");
        }
    }
    for (int pos = 0; pos < 5; ++pos) {
        const int board = static_cast<int>(tasks.GetTask(pos));
        const int daily = static_cast<int>(tasks.GetDailyTask(pos));
        const int old = static_cast<int>(tasks.GetOldDailyTask(pos));
        const int panel = static_cast<int>(tasks.getCurrentTask(pos));
        Expect(board >= 0 && board < kTaskTypeCount && panel >= 0 && panel < kTaskTypeCount, "task type");
        Expect(daily >= 0 && daily < kDailyTaskTypeCount && old >= 0 && old < kDailyTaskTypeCount,
               "daily type");
    }
    for (int type = 0; type < kTaskTypeCount; ++type) {
        const int progress = tasks.GetProgress(static_cast<TaskType>(type));
        Expect(progress >= 0 && progress <= DataTask::kMaxRequirement, "task progress");
    }
    for (int type = 0; type < kDailyTaskTypeCount; ++type) {
        const int progress = tasks.GetDailyProgress(static_cast<DailyTaskType>(type));
        Expect(progress >= 0 && progress <= DataTask::kMaxRequirement, "daily progress");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rr::Log::SetConsoleEnabled(false);
    // One loop for every input (its physics world is the costly part); each
    // input's objects go with the scene's teardown at the end.
    static rr::FrameLoop loop;
    rr::MemoryPreferenceStore store;
    rr::ManualClock clock(rr::DateTime(2026, 3, 14, 15, 9, 26, rr::DateTimeKind::Utc));
    Fill(store, clock, std::string_view(reinterpret_cast<const char*>(data), size));
    rr::Preferences prefs(store);
    rr::Preferences::Install(&prefs);
    rr::WallClock::SetCurrent(&clock);
    rr::Scene& scene = loop.GetScene();
    rr::GameObject& saved = scene.CreateGameObject("Saved");
    const DataGame& game = saved.AddComponent<DataGame>();
    const DataTask& tasks = saved.AddComponent<DataTask>();
    const auto& challenge = Display<CountDownChallenge>(scene, "Challenge");
    const auto& race = Display<CountDownRushMode>(scene, "Race");
    const auto& login = Display<CountDownDaily>(scene, "Login");
    const auto& day = Display<CountDownDailyTask>(scene, "Day");
    loop.RunFrames(2);
    for (const HeartCountDown* display : std::array<const HeartCountDown*, 2>{&challenge, &race}) {
        Expect(display->GetHeart() >= 0 && display->GetHeart() <= HeartCountDown::kSavedHeart.max, "HEART");
    }
    ExpectLabel(challenge.timerText, "heart timer");
    ExpectLabel(login.timerText, "login timer");
    ExpectLabel(day.timerText, "day timer");
    ReadBack(game, tasks);
    scene.Clear();
    rr::WallClock::SetCurrent(nullptr);
    rr::Preferences::Install(nullptr);
    return 0;
}
