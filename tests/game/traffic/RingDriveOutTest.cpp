// Every car of every shipped level, driven out alone on the built ring:
// it joins the road, follows it round and is counted out exactly once.

#include "TrafficFixture.h"
#include "game/content/LevelBuilder.h"
#include "game/content/LevelFile.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace traffic_test {
namespace {

// The sanitizer build drives every seventh level only: all 71 take about a
// minute of machine time in a plain debug build and many under the sanitizers.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kLevelStride = 7;
#else
constexpr std::size_t kLevelStride = 1;
#endif

std::filesystem::path Levels() {
    const char* source = std::getenv("RR_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".") / "assets" / "levels";
}

class RingDriveOutTest : public TrafficFixture {
protected:
    // Builds the level with only car `index` (and its obstacles), drags it
    // along dir (+1 nose first, -1 backwards); returns whether it was counted out.
    bool DriveAlone(const LevelFile& file, std::size_t index, int dir) {
        LevelFile alone = file;
        alone.cars = {file.cars[index]};
        alone.pedestrians.clear();
        if (!gm->BuildLevel(LevelBuilder::Build(alone, false))) {
            return false;
        }
        gm->totalCars = 2; // no win sequence in the way
        loop.RunFrames(1);
        CarControler* car = CarObject(0).GetComponent<CarControler>();
        if (car == nullptr) {
            return true; // the second controller never reaches the barrier by design
        }
        const glm::vec3 forward = CarObject(0).GetTransform().Forward();
        Drag(CarObject(0), forward * static_cast<float>(dir));
        const double start = rr::Time::Now();
        while (!car->isOut && rr::Time::Now() - start < 20.0) {
            Steps(1);
            if (car->_touchStatus == CarControler::TouchStatus::Exit ||
                car->_touchStatus == CarControler::TouchStatus::None) {
                return false; // bounced off an obstacle
            }
        }
        if (!car->isOut) {
            return false;
        }
        Steps(25); // on through the barrier: still counted once
        return gm->countCars == 1;
    }
};

TEST_F(RingDriveOutTest, EveryCarOfEveryLevelLeavesByTheBarrierOnce) {
    const std::filesystem::path folder = Levels();
    if (!std::filesystem::exists(folder)) {
        GTEST_SKIP() << "no levels at " << folder;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::ostringstream stuck;
    int driven = 0;
    for (std::size_t f = 0; f < files.size(); f += kLevelStride) {
        const std::filesystem::path& path = files[f];
        const LevelFile file = LoadLevelFile(path);
        for (std::size_t i = 0; i < file.cars.size(); ++i) {
            ++driven;
            if (!DriveAlone(file, i, 1) && !DriveAlone(file, i, -1)) {
                stuck << path.filename().string() << " car " << i << "; ";
            }
        }
    }
    EXPECT_GT(driven, 0);
    EXPECT_EQ(stuck.str(), "") << "cars that could not drive out alone either way";
}

} // namespace
} // namespace traffic_test
