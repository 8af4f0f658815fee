// Every car of every shipped layout, levels and challenges, driven out alone
// on the built ring: it joins the road, follows it round to the barrier on the
// exit lane and is counted out exactly once.

#include "TrafficFixture.h"
#include "game/content/LevelBuilder.h"
#include "game/content/LevelFile.h"
#include "game/content/RingGeometry.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace traffic_test {
namespace {

// The sanitizer build drives every seventh layout only: all 91 take more than
// a minute of machine time in a plain debug build and many under the sanitizers.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kLayoutStride = 7;
#else
constexpr std::size_t kLayoutStride = 1;
#endif

constexpr const char* kBounced = "bounced";

std::vector<std::filesystem::path> Layouts() {
    const char* source = std::getenv("RR_SOURCE_DIR");
    const std::filesystem::path assets = std::filesystem::path(source != nullptr ? source : ".") / "assets";
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"levels", "challenges"}) {
        std::vector<std::filesystem::path> found;
        if (std::filesystem::exists(assets / folder)) {
            for (const auto& entry : std::filesystem::directory_iterator(assets / folder)) {
                found.push_back(entry.path());
            }
        }
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

class RingDriveOutTest : public TrafficFixture {
protected:
    // Builds the layout with only car `index` (and its obstacles) and drags it
    // along dir (+1 nose first, -1 backwards). Returns "" when it left by the
    // barrier as it should, kBounced when an obstacle sent it back, else what
    // went wrong.
    std::string DriveAlone(const LevelFile& file, std::size_t index, int dir) {
        LevelFile alone = file;
        alone.cars = {file.cars[index]};
        alone.pedestrians.clear();
        if (!gm->BuildLevel(LevelBuilder::Build(alone, false))) {
            return "not built";
        }
        // The last car's level goes now, not at the end of the next frame:
        // its road pieces would otherwise reach into a larger lot's edge cells.
        loop.GetScene().FlushDestroyed();
        gm->totalCars = 2; // no win sequence in the way
        loop.RunFrames(1);
        CarControler* car = CarObject(0).GetComponent<CarControler>();
        if (car == nullptr) {
            return ""; // the second controller never reaches the barrier by design
        }
        if (car->isTurn) {
            return "on the road before its drag";
        }
        const rr::Transform& level = gm->curLevel->GetTransform();
        const rr::Transform& carTransform = CarObject(0).GetTransform();
        const RingGeometry ring = RingGeometry::ForLot(file.columns, file.rows);
        // How far the car's centre is outside the lot (negative inside), in local units.
        const auto outside = [&] {
            const glm::vec3 p = level.InverseTransformPoint(carTransform.Position());
            return std::max(std::fabs(p.x) - ring.halfWidth, std::fabs(p.z) - ring.halfDepth);
        };
        Drag(CarObject(0), carTransform.Forward() * static_cast<float>(dir));
        const double start = rr::Time::Now();
        bool left = false; // the centre has left the lot
        while (!car->isOut && rr::Time::Now() - start < 20.0) {
            Steps(1);
            if (!car->isTurn && (car->_touchStatus == CarControler::TouchStatus::Exit ||
                                 car->_touchStatus == CarControler::TouchStatus::None)) {
                return kBounced;
            }
            // Once out of the lot it keeps to the road: the lanes lie one turn
            // radius outside the edge, the strips three units deep.
            const float away = outside();
            if (left && away < 0.2f) {
                return "drove back into the lot from the road";
            }
            if (away > RingGeometry::kStripDepth) {
                return "left the road before the barrier";
            }
            left = left || away > 0.5f;
        }
        if (!car->isOut) {
            return car->isTurn ? "on the road but never reached the barrier" : "never reached the road";
        }
        std::ostringstream wrong;
        if (!car->isTurn) {
            wrong << "counted out without turning onto the road; ";
        }
        // At the barrier it drives the exit lane towards -x.
        const glm::vec3 local = level.InverseTransformPoint(carTransform.Position());
        const glm::vec3 heading = glm::normalize(
            level.InverseTransformPoint(carTransform.Position() + carTransform.Forward()) - local);
        if (std::fabs(local.z - ring.LaneLine(3)) > 0.5f || heading.x > -0.95f) {
            wrong << "reached the barrier off the exit lane at z " << local.z << " heading " << heading.x
                  << "," << heading.z << "; ";
        }
        Steps(25); // on through the barrier: still counted once
        if (gm->countCars != 1) {
            wrong << "counted out " << gm->countCars << " times; ";
        }
        return wrong.str();
    }
};

TEST_F(RingDriveOutTest, EveryCarOfEveryLayoutLeavesByTheBarrierOnce) {
    const std::vector<std::filesystem::path> files = Layouts();
    if (files.empty()) {
        GTEST_SKIP() << "no layouts under $RR_SOURCE_DIR/assets";
    }
    EXPECT_EQ(files.size(), 91u) << "71 levels and 20 challenges";
    std::ostringstream failures;
    int driven = 0;
    for (std::size_t f = 0; f < files.size(); f += kLayoutStride) {
        const LevelFile file = LoadLevelFile(files[f]);
        for (std::size_t i = 0; i < file.cars.size(); ++i) {
            ++driven;
            std::string outcome = DriveAlone(file, i, 1);
            if (outcome == kBounced) {
                outcome = DriveAlone(file, i, -1);
                if (outcome == kBounced) {
                    outcome = "bounced both ways";
                }
            }
            if (!outcome.empty()) {
                failures << files[f].filename().string() << " car " << i << ": " << outcome << "\n";
            }
        }
    }
    EXPECT_GT(driven, 0);
    EXPECT_EQ(failures.str(), "") << "cars that did not drive out alone";
}

} // namespace
} // namespace traffic_test
