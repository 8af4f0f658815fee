#include "game/content/RingGeometry.h"

#include <cassert>

RingGeometry RingGeometry::ForLot(int columns, int rows) {
    assert(columns > 0 && rows > 0 && "RingGeometry::ForLot needs a lot of at least one cell");
    RingGeometry ring;
    ring.columns = columns;
    ring.rows = rows;
    ring.halfWidth = static_cast<float>(columns) * 0.5f;
    ring.halfDepth = static_cast<float>(rows) * 0.5f;
    const float hw = ring.halfWidth;
    const float hd = ring.halfDepth;
    const float depth = kStripDepth;
    const float y = kStripHeight * 0.5f;
    // Each strip runs past both corners by its own depth, so neighbouring
    // strips overlap over the whole corner square.
    ring.pieces[0] = {{-hw - depth * 0.5f, y, 0.0f}, {depth, kStripHeight, 2.0f * (hd + depth)}};
    ring.pieces[1] = {{0.0f, y, hd + depth * 0.5f}, {2.0f * (hw + depth), kStripHeight, depth}};
    ring.pieces[2] = {{hw + depth * 0.5f, y, 0.0f}, {depth, kStripHeight, 2.0f * (hd + depth)}};
    ring.pieces[3] = {{0.0f, y, -hd - depth * 0.5f}, {2.0f * (hw + depth), kStripHeight, depth}};

    const float zoneMid = kZoneDepth * 0.5f;
    for (int row = 0; row < rows; ++row) {
        const float z = static_cast<float>(row) - (static_cast<float>(rows) - 1.0f) * 0.5f;
        ring.zones.push_back({0, row, {{-hw - zoneMid, y, z}, {kZoneDepth, kStripHeight, 1.0f}}});
        ring.zones.push_back({2, row, {{hw + zoneMid, y, z}, {kZoneDepth, kStripHeight, 1.0f}}});
    }
    for (int column = 0; column < columns; ++column) {
        const float x = static_cast<float>(column) - (static_cast<float>(columns) - 1.0f) * 0.5f;
        ring.zones.push_back({1, column, {{x, y, hd + zoneMid}, {1.0f, kStripHeight, kZoneDepth}}});
        ring.zones.push_back({3, column, {{x, y, -hd - zoneMid}, {1.0f, kStripHeight, kZoneDepth}}});
    }

    // The barrier stands across lane 3's line beyond piece 0's strip; its
    // trigger is wide enough for a car that came round a corner a little off
    // the lane centre.
    const float laneZ = -hd - kTurnRadius;
    ring.barrierPosition = {-hw - kBarrierGap, 0.0f, laneZ};
    ring.barrier = {{-hw - kBarrierGap, y, laneZ}, {0.6f, kStripHeight, 2.4f}};
    return ring;
}

glm::vec3 RingGeometry::CellCenter(float column, float row) const {
    return {column - (static_cast<float>(columns) - 1.0f) * 0.5f, 0.0f,
            row - (static_cast<float>(rows) - 1.0f) * 0.5f};
}

float RingGeometry::LaneLine(int side) const {
    switch (side) {
    case 0:
        return -halfWidth - kTurnRadius;
    case 1:
        return halfDepth + kTurnRadius;
    case 2:
        return halfWidth + kTurnRadius;
    default:
        return -halfDepth - kTurnRadius;
    }
}
