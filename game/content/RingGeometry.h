#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

// Design note: the ring road round a lot, in the level's local units (one lot
// cell = 1; the level's world scale multiplies everything, car speed included).
//
// A turn onto the road or round a corner lasts 0.2 s at the slow speed 8, an
// arc of 1.6 units, so its radius is about 1.02. Every lane's centre line lies
// one radius outside the lot edge it follows. Each road piece is a trigger
// strip that covers its whole side, from the edge line outward and past both
// corners, so the strips overlap at the corners: a car whose centre crosses
// the edge line of side k — leaving the lot, or driving along the lane of
// side k - 1 — enters piece k, and the turn it starts ends on lane k.
//
// Pieces are numbered clockwise seen from above (the driving direction):
//   0 the left side (-x), driven towards +z
//   1 the top side (+z), driven towards +x
//   2 the right side (+x), driven towards -z
//   3 the bottom side (-z), driven towards -x
// Lane 3 leads past the bottom-left corner into piece 0's strip, which the car
// has already passed, so it drives straight on to the exit barrier and away.
// Road-join zones (one per lot lane and side) sit on the road where a lane of
// the lot meets it, so a car leaving the lot sees road traffic passing there.

struct RingBox {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
};

struct RingZone {
    int side = 0; // road piece the zone lies on
    int lane = 0; // the lot column (sides 1, 3) or row (sides 0, 2) it faces
    RingBox box;
};

struct RingGeometry {
    static constexpr float kTurnRadius = 1.02f; // lane centre distance outside the lot edge
    static constexpr float kLaneWidth = 1.3f;   // drawn asphalt of one lane
    static constexpr float kStripDepth = 3.0f;  // road piece trigger depth beyond the edge
    static constexpr float kStripHeight = 2.0f; // trigger height (from the ground up)
    static constexpr float kZoneDepth = 1.6f;   // road-join zone depth beyond the edge
    static constexpr float kBarrierGap = 3.6f;  // barrier distance beyond the left edge
    static constexpr float kExitLength = 9.0f;  // drawn exit road beyond the left edge

    int columns = 0;
    int rows = 0;
    float halfWidth = 0.0f;        // lot edge |x|
    float halfDepth = 0.0f;        // lot edge |z|
    std::array<RingBox, 4> pieces; // indexed by road piece number
    std::vector<RingZone> zones;
    RingBox barrier; // the exit barrier's trigger
    glm::vec3 barrierPosition{0.0f};
    glm::vec3 exitDirection{-1.0f, 0.0f, 0.0f}; // the way cars leave past the barrier

    // The ring of a lot of columns × rows cells (both ≥ 1).
    static RingGeometry ForLot(int columns, int rows);

    // Centre of lot cell (column, row) at ground height.
    glm::vec3 CellCenter(float column, float row) const;
    // Lane centre line of road piece `side`: the fixed coordinate (x for
    // sides 0/2, z for sides 1/3).
    float LaneLine(int side) const;
};
