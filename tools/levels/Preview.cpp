/*
 * Paints a level from above into an RGBA bitmap. A canvas turns level x and z into pixels, and
 * every shape, down to the thinnest line, goes through its one rectangle fill. Nothing is blended,
 * so the order of calls in the render function is the layering: ground, road, lane lines, lot,
 * grid, barrier, obstacles, cars, then pedestrian routes. Moving a call up or down changes what
 * hides what.
 */
#include "tools/levels/Preview.h"

#include "game/content/LevelBuilder.h"
#include "game/content/RingGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

using Colour = glm::u8vec4;

// Holds the level-to-pixel mapping. Only the left edge and the greatest z are kept, because
// together they are the picture's top left corner, where pixel 0,0 lies.
class Canvas {
public:
    Canvas(float minX, float maxX, float minZ, float maxZ, int pixelsPerCell)
        : mMinX(minX), mMaxZ(maxZ), mScale(static_cast<float>(pixelsPerCell)) {
        // Rounded up so that a fraction of a pixel at the far edge still gets a whole column or
        // row.
        mBitmap.width = static_cast<int>(std::ceil((maxX - minX) * mScale));
        mBitmap.height = static_cast<int>(std::ceil((maxZ - minZ) * mScale));
        mBitmap.rgba.assign(static_cast<std::size_t>(mBitmap.width * mBitmap.height * 4), 255);
    }

    // Fills the axis-aligned rectangle between two level points.
    void Rect(glm::vec2 a, glm::vec2 b, Colour colour) {
        // The low side is floored and the high side is ceiled, so a shape thinner than a pixel
        // still shows: a 0.03 line at 24 pixels per cell is 0.72 of a pixel, yet covers at least
        // one. Clamping lets callers pass shapes that run off the picture.
        const int x0 =
            std::clamp(static_cast<int>(std::floor((std::min(a.x, b.x) - mMinX) * mScale)), 0, mBitmap.width);
        const int x1 =
            std::clamp(static_cast<int>(std::ceil((std::max(a.x, b.x) - mMinX) * mScale)), 0, mBitmap.width);
        // Rows count downwards while z grows upwards, so the larger z gives the first row. With
        // mMaxZ at 5 and a scale of 24, z from 4 to 5 fills rows 0 to 23.
        const int y0 = std::clamp(static_cast<int>(std::floor((mMaxZ - std::max(a.y, b.y)) * mScale)), 0,
                                  mBitmap.height);
        const int y1 =
            std::clamp(static_cast<int>(std::ceil((mMaxZ - std::min(a.y, b.y)) * mScale)), 0, mBitmap.height);
        // The end bounds are exclusive, so a rectangle wholly outside clamps to an empty range and
        // draws nothing.
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                std::uint8_t* pixel = &mBitmap.rgba[static_cast<std::size_t>((y * mBitmap.width + x) * 4)];
                pixel[0] = colour.r;
                pixel[1] = colour.g;
                pixel[2] = colour.b;
                pixel[3] = colour.a;
            }
        }
    }
    void Centered(glm::vec2 center, glm::vec2 size, Colour colour) {
        Rect(center - size * 0.5f, center + size * 0.5f, colour);
    }

    // Moves the pixels out, so this has to be the last call on a canvas.
    rr::Bitmap Take() { return std::move(mBitmap); }

private:
    rr::Bitmap mBitmap;
    float mMinX;
    float mMaxZ;
    float mScale;
};

Colour LengthColour(CarLength length) {
    switch (length) {
    case CarLength::Short:
        return {70, 190, 100, 255};
    case CarLength::Medium:
        return {60, 130, 230, 255};
    case CarLength::Long:
        return {225, 70, 65, 255};
    }
    // Reached only by a value outside the three lengths; black makes it stand out.
    return {0, 0, 0, 255};
}

} // namespace

rr::Bitmap RenderPreview(const LevelFile& level, int pixelsPerCell) {
    const RingGeometry ring = RingGeometry::ForLot(level.columns, level.rows);
    const float hw = ring.halfWidth;
    const float hd = ring.halfDepth;
    const float margin = 3.0f;
    // The left side reaches further than the others to make room for the exit road.
    Canvas canvas(-hw - RingGeometry::kBarrierGap - 1.5f, hw + margin, -hd - margin, hd + margin,
                  pixelsPerCell);
    canvas.Rect({-100.0f, -100.0f}, {100.0f, 100.0f}, {140, 200, 110, 255});

    const Colour asphalt{95, 98, 108, 255};
    const float outer = RingGeometry::kTurnRadius + RingGeometry::kLaneWidth * 0.5f + 0.2f;
    canvas.Rect({-hw - outer, -hd - outer}, {hw + outer, hd + outer}, asphalt);
    // The strip runs from the lot's left edge to 2 past the barrier gap. The canvas ends 1.5 past
    // it, so the road is cut off by the picture's edge.
    canvas.Centered({-hw - RingGeometry::kBarrierGap * 0.5f - 1.0f, ring.LaneLine(3)},
                    {RingGeometry::kBarrierGap + 2.0f, RingGeometry::kLaneWidth + 0.3f}, asphalt);
    // Lane centre lines.
    const Colour lane{240, 210, 80, 255};
    canvas.Centered({0.0f, ring.LaneLine(1)}, {2.0f * (hw + ring.kTurnRadius), 0.06f}, lane);
    // Widening by the gap and shifting the centre left by half of it leaves the right end in place
    // and lengthens only the left end, along the exit.
    canvas.Centered({-0.5f * RingGeometry::kBarrierGap, ring.LaneLine(3)},
                    {2.0f * (hw + ring.kTurnRadius) + RingGeometry::kBarrierGap, 0.06f}, lane);
    canvas.Centered({ring.LaneLine(0), 0.0f}, {0.06f, 2.0f * (hd + ring.kTurnRadius)}, lane);
    canvas.Centered({ring.LaneLine(2), 0.0f}, {0.06f, 2.0f * (hd + ring.kTurnRadius)}, lane);

    // Covers the middle of the asphalt rectangle, which leaves the road as a ring around the lot.
    canvas.Rect({-hw, -hd}, {hw, hd}, {150, 153, 162, 255});
    const Colour line{225, 225, 220, 255};
    // Runs to columns inclusive, since the lot needs a closing line: 4 columns take 5 lines.
    for (int column = 0; column <= level.columns; ++column) {
        canvas.Centered({static_cast<float>(column) - hw, 0.0f}, {0.03f, 2.0f * hd}, line);
    }
    for (int row = 0; row <= level.rows; ++row) {
        canvas.Centered({0.0f, static_cast<float>(row) - hd}, {2.0f * hw, 0.03f}, line);
    }

    canvas.Centered({ring.barrierPosition.x, ring.barrierPosition.z},
                    {0.25f, RingGeometry::kLaneWidth + 0.4f}, {250, 210, 40, 255});

    for (const LevelObstacle& obstacle : level.obstacles) {
        const glm::vec3 at =
            ring.CellCenter(static_cast<float>(obstacle.column), static_cast<float>(obstacle.row));
        canvas.Centered({at.x, at.z}, {0.7f, 0.7f}, {245, 140, 40, 255});
    }
    for (const LevelCar& car : level.cars) {
        const glm::vec3 at = LevelBuilder::CarPosition(level, car);
        const glm::vec3 size = LevelBuilder::CarSize(car.length);
        const bool alongX = HeadingAlongX(car.heading);
        // The car's length is size.z and its width size.x, so the two swap when it points along x.
        const glm::vec2 extent = alongX ? glm::vec2{size.z, size.x} : glm::vec2{size.x, size.z};
        canvas.Centered({at.x, at.z}, extent, LengthColour(car.length));
        // The nose: a pale band at the front end.
        const float front = size.z * 0.5f - 0.15f;
        // Headings 0, 90, 180 and anything else point to +z, +x, -z and -x. For a car 2 long,
        // front is 0.85 and the 0.2 band spans 0.75 to 0.95, just short of the tip.
        const glm::vec2 nose = car.heading == 0     ? glm::vec2{0.0f, front}
                               : car.heading == 90  ? glm::vec2{front, 0.0f}
                               : car.heading == 180 ? glm::vec2{0.0f, -front}
                                                    : glm::vec2{-front, 0.0f};
        canvas.Centered(glm::vec2{at.x, at.z} + nose, alongX ? glm::vec2{0.2f, 0.7f} : glm::vec2{0.7f, 0.2f},
                        {245, 245, 235, 255});
    }
    const Colour beat{220, 60, 200, 255};
    for (const LevelPedestrian& man : level.pedestrians) {
        glm::vec3 at = ring.CellCenter(static_cast<float>(man.column), static_cast<float>(man.row));
        // Each leg starts where the previous one ended, so their order matters.
        for (const LevelLeg& leg : man.legs) {
            glm::vec3 to = at;
            (leg.alongX ? to.x : to.z) += leg.distance;
            // Distances may be negative, so the ends are sorted before padding. From x 1 with
            // distance -2 the strip spans -1.05 to 1.05; unsorted, the padding would shorten it.
            canvas.Rect({std::min(at.x, to.x) - 0.05f, std::min(at.z, to.z) - 0.05f},
                        {std::max(at.x, to.x) + 0.05f, std::max(at.z, to.z) + 0.05f}, beat);
            at = to;
        }
        // Computed afresh because the loop has moved the earlier position to the end of the last
        // leg.
        const glm::vec3 start = ring.CellCenter(static_cast<float>(man.column), static_cast<float>(man.row));
        canvas.Centered({start.x, start.z}, {0.35f, 0.35f}, beat);
    }
    return canvas.Take();
}
