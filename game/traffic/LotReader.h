#pragma once

// The lot of a level in play as the solver sees it: the cars still parked
// where they stand now (a car stopped between cells after a bump holds both),
// the obstacles and the pedestrians' beats. Cars on the road, turning or gone
// are out of the puzzle; a car already moving stays in it, as one that does
// not leave, since a drag on it now would not take.

#include "engine/scene/GameObject.h"
#include "game/traffic/LotPuzzle.h"

#include <vector>

namespace LotReader {

struct View {
    LotPuzzle puzzle;
    // The scene car of each puzzle car, by the same index.
    std::vector<rr::GameObject*> cars;
};

// The view of a level root built by the level builder (its first child named
// by the lot size); an empty lot when the root is not such a level.
View Read(const rr::GameObject& level);

} // namespace LotReader
