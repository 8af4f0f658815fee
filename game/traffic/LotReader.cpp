/*
 * Rebuilds a LotPuzzle from the scene objects of a level in play. Read takes the grid size from
 * the root's first child, then goes through the cars, obstacles and pedestrians, turning local
 * positions into cells. The size has to be set first, because each conversion centres on it. A car
 * that Parked turns down is left out of both lists, which keeps puzzle indices and scene cars in
 * step.
 */
#include "game/traffic/LotReader.h"

#include "engine/scene/Transform.h"
#include "game/core/LotSize.h"
#include "game/traffic/CarControler.h"
#include "game/traffic/CarControler0.h"
#include "game/traffic/ManMove.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace LotReader {
namespace {

// Off a cell centre by more than this, a car is between cells.
constexpr float kOnCell = 0.1f;

// Lot coordinates (cell indices, fractional) of a point in the level's frame.
glm::vec2 CellOf(const LotPuzzle& puzzle, glm::vec3 local) {
    // The level's origin is the lot's centre and a cell is one unit wide: with 6 columns, x = -2.5
    // is column 0 and x = 2.5 is column 5.
    return {local.x + static_cast<float>(puzzle.columns - 1) * 0.5f,
            local.z + static_cast<float>(puzzle.rows - 1) * 0.5f};
}

int Heading(float yaw) {
    const int quarter = static_cast<int>(std::lround(yaw / 90.0f));
    // A C++ remainder keeps its sign, so 4 is added before the second one: yaw -90 gives quarter
    // -1, then 3, and heading 270.
    return ((quarter % 4) + 4) % 4 * 90;
}

// A driving car will sweep every cell from where it is to the lot's edge:
// another car sent across its way now would meet it.
void SweepWayOut(LotPuzzle::Car& car, int direction, int laneLength) {
    // Forward on heading 0 or 90 and backward on 180 or 270 both raise the index. In a lane of 6,
    // a 2-cell car at position 1 grows to 5 cells from 1 going up, or 3 cells from 0 going down.
    const bool towardsHigher = (car.heading == 0 || car.heading == 90) == (direction > 0);
    if (towardsHigher) {
        car.cells = laneLength - car.position;
    } else {
        car.cells += car.position;
        car.position = 0;
    }
}

// The cells a car holds, or nothing when it is not parked in the lot.
std::optional<LotPuzzle::Car> Parked(const LotPuzzle& puzzle, const rr::GameObject& car) {
    LotPuzzle::Car parked;
    int lengthClass = 0;
    int travel = 0;
    if (const auto* main = car.GetComponent<CarControler>()) {
        const bool onRoad = std::any_of(std::begin(main->isTurnRoad), std::end(main->isTurnRoad),
                                        [](int passed) { return passed != 0; });
        if (main->isOut || main->isTurn || onRoad) {
            return std::nullopt;
        }
        lengthClass = main->SizeCar();
        // A car driving or held by a reverse or a wait still holds its cells,
        // but a drag on it now would not take.
        using Touch = CarControler::TouchStatus;
        parked.leaves = main->_touchStatus == Touch::None || main->_touchStatus == Touch::Exit;
        // A direction is taken only in the Drag state, so a car held in another state keeps just
        // the cells it stands on.
        travel = main->_touchStatus == Touch::Drag ? main->dir : 0;
    } else if (const auto* second = car.GetComponent<CarControler0>()) {
        if (second->isOut || second->isTurn) {
            return std::nullopt;
        }
        lengthClass = second->SizeCar();
        parked.leaves = false;
    } else {
        return std::nullopt;
    }
    const int length = std::clamp(lengthClass, 0, 2) + 2;
    const rr::Transform& transform = car.GetTransform();
    parked.heading = Heading(transform.LocalEulerAngles().y);
    const glm::vec2 cell = CellOf(puzzle, transform.LocalPosition());
    const bool alongX = parked.heading == 90 || parked.heading == 270;
    // The transform marks the car's middle, so half of length - 1 leads back to its lowest cell. A
    // 2-cell car centred at 2.5 starts at 2 and holds 2 cells; at 2.8 first is 2.3, so it starts
    // at 2 and holds 3.
    const float first = (alongX ? cell.x : cell.y) - static_cast<float>(length - 1) * 0.5f;
    parked.lane = static_cast<int>(std::lround(alongX ? cell.y : cell.x));
    // The tolerance is added before the floor so that a car just short of a cell counts as on it:
    // 1.95 gives 2, in line with the rounding test below.
    parked.position = static_cast<int>(std::floor(first + kOnCell));
    parked.cells = std::fabs(first - std::round(first)) < kOnCell ? length : length + 1;
    const int laneCount = alongX ? puzzle.rows : puzzle.columns;
    const int laneLength = alongX ? puzzle.columns : puzzle.rows;
    // A car nosing out to join the road still blocks the cells it has left.
    const int from = std::max(parked.position, 0);
    const int to = std::min(parked.position + parked.cells, laneLength);
    // The solver fills its grid by index with no bounds test, so just the part inside the lot may
    // pass. In a lane of 6, a 2-cell car at position 5 keeps one cell; at position 6 it has none
    // left and is dropped.
    if (parked.lane < 0 || parked.lane >= laneCount || from >= to) {
        return std::nullopt;
    }
    parked.position = from;
    parked.cells = to - from;
    if (travel != 0) {
        SweepWayOut(parked, travel, laneLength);
    }
    return parked;
}

// Traces the walk from startPos leg by leg. Cells off the lot are not marked, but the point still
// moves on, so a walk that leaves and returns marks the right cells afterwards.
void MarkBeat(LotPuzzle& puzzle, const ManMove& man) {
    glm::vec2 at = CellOf(puzzle, man.startPos);
    const auto mark = [&] {
        const int column = static_cast<int>(std::lround(at.x));
        const int row = static_cast<int>(std::lround(at.y));
        if (column >= 0 && row >= 0 && column < puzzle.columns && row < puzzle.rows) {
            puzzle.beat[static_cast<std::size_t>(row * puzzle.columns + column)] = true;
        }
    };
    mark();
    for (const Routine& leg : man.routines) {
        const int cells = static_cast<int>(std::lround(std::fabs(leg.distance)));
        const float sign = leg.distance > 0.0f ? 1.0f : -1.0f;
        // A leg of -3 marks three cells, stepping down by one each time. With both axes set moveX
        // wins, and with neither the loop below marks nothing.
        const glm::vec2 step = leg.moveX ? glm::vec2{sign, 0.0f} : glm::vec2{0.0f, sign};
        for (int k = 0; k < cells && (leg.moveX || leg.moveZ); ++k) {
            at += step;
            mark();
        }
    }
}

} // namespace

View Read(const rr::GameObject& level) {
    View view;
    const rr::Transform& root = level.GetTransform();
    const LotSize* size =
        root.ChildCount() > 0 ? FindLotSize(root.GetChild(0).GetGameObject().Name()) : nullptr;
    if (size == nullptr) {
        return view;
    }
    view.puzzle.columns = size->columns;
    view.puzzle.rows = size->rows;
    if (const rr::Transform* cars = root.Find("Cars")) {
        for (std::size_t i = 0; i < cars->ChildCount(); ++i) {
            rr::GameObject& car = cars->GetChild(i).GetGameObject();
            if (const std::optional<LotPuzzle::Car> parked = Parked(view.puzzle, car)) {
                view.puzzle.cars.push_back(*parked);
                view.cars.push_back(&car);
            }
        }
    }
    if (const rr::Transform* obstacles = root.Find("Obstacles")) {
        for (std::size_t i = 0; i < obstacles->ChildCount(); ++i) {
            const glm::vec2 cell = CellOf(view.puzzle, obstacles->GetChild(i).LocalPosition());
            view.puzzle.obstacles.push_back(
                {static_cast<int>(std::lround(cell.x)), static_cast<int>(std::lround(cell.y))});
        }
    }
    if (const rr::Transform* people = root.Find("Human")) {
        // MarkBeat writes by index, so the grid needs its full size first. Without a Human child
        // it stays empty, which the solver counts as no beat cells on any way out.
        view.puzzle.beat.assign(static_cast<std::size_t>(size->columns * size->rows), false);
        for (std::size_t i = 0; i < people->ChildCount(); ++i) {
            if (const auto* man = people->GetChild(i).GetGameObject().GetComponent<ManMove>()) {
                MarkBeat(view.puzzle, *man);
            }
        }
    }
    return view;
}

} // namespace LotReader
