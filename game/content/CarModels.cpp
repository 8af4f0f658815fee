#include "game/content/CarModels.h"

#include "engine/render/MeshLibrary.h"
#include "engine/render/ModelBuilder.h"
#include "game/content/ModelSpace.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace CarModels {
namespace {

using rr::MeshData;
namespace MeshLibrary = rr::MeshLibrary;
using rr::ModelBuilder;

constexpr glm::vec4 kTyre{0.16f, 0.16f, 0.18f, 1.0f};
constexpr glm::vec4 kHub{0.86f, 0.87f, 0.90f, 1.0f};
constexpr glm::vec4 kHeadLight{1.0f, 0.96f, 0.75f, 1.0f};
constexpr glm::vec4 kTailLight{0.90f, 0.12f, 0.12f, 1.0f};
constexpr glm::vec4 kGrille{0.18f, 0.19f, 0.22f, 1.0f};

// The models are drawn eighty at a time on a software rasteriser, where
// every triangle costs, so each part is as coarse as still reads as round
// and keeps none of the faces that lie against another part or the ground.

// Proportions shared by every style: a chunky body low on big wheels, the
// wheels poking out of its sides, the hubs flush with the footprint's edge.
constexpr float kWheelWidth = 0.13f;
constexpr float kHubWidth = 0.16f;
constexpr float kWheelX = 0.5f * kWidth - 0.5f * kHubWidth;
constexpr float kBodyWidth = 0.78f;
constexpr float kRoofThickness = 0.06f;

using ModelSpace::kBack;
using ModelSpace::kDown;
using ModelSpace::kUp;

float BodyBottom(const CarShape& shape) {
    return shape.wheelRadius - 0.05f;
}

float CabinBase(const CarShape& shape) {
    return BodyBottom(shape) + shape.bodyHeight - 0.02f; // sunk into the body: no seam shows
}

// The sill is the chassis' foot in a darker shade: from the camera above it
// draws a dark line between a car and the ground or its neighbour.
glm::vec4 Shade(glm::vec4 colour, float factor) {
    return {colour.r * factor, colour.g * factor, colour.b * factor, colour.a};
}

// A side view, (z, y) along the car, made solid across its width (x).
MeshData SideProfile(std::span<const glm::vec2> profile, float width, glm::vec4 colour) {
    // Extrude works in its own (x, z) plane along y; these columns send its
    // x to the car's z, its y to the car's x and its z to the car's y.
    const glm::mat4 turn(glm::vec4(0, 0, 1, 0), glm::vec4(1, 0, 0, 0), glm::vec4(0, 1, 0, 0),
                         glm::vec4(0, 0, 0, 1));
    MeshData side;
    side.Append(MeshLibrary::Extrude(profile, width, colour, 20.0f), turn);
    return side;
}

void AddCabin(ModelBuilder& car, const CarShape& shape, float length, const CarColours& colours) {
    const float base = CabinBase(shape);
    const float glass = shape.cabinHeight - kRoofThickness;
    const float back = AlongCar(shape.cabinBack, length);
    const float front = AlongCar(shape.cabinFront, length);
    const float roofBack = back + shape.lean;
    const float roofFront = front - 2.0f * shape.lean;
    const std::array<glm::vec2, 4> profile{
        {{back, 0.0f}, {roofBack, glass}, {roofFront, glass}, {front, 0.0f}}};
    car.Add(ModelBuilder::Placed(SideProfile(profile, shape.cabinWidth, colours.window),
                                 {.position = {0, base, 0}}, {kDown}));
    car.Add(ModelBuilder::Placed(
        MeshLibrary::BevelledBox({shape.cabinWidth + 0.03f, kRoofThickness, roofFront - roofBack + 0.05f},
                                 0.03f, 2, colours.cabin),
        {.position = {0.0f, base + glass + 0.5f * kRoofThickness, 0.5f * (roofBack + roofFront)}}, {kDown}));
}

void AddEnds(ModelBuilder& car, const CarShape& shape, float length, const CarColours& colours) {
    // Bumpers and lamps are built for the front; a half turn makes the back
    // ones. Their inner sides are buried in the body.
    const float halfLength = 0.5f * length;
    const float bottom = BodyBottom(shape);
    const std::vector<glm::vec2> bumperOutline =
        MeshLibrary::RoundedRectangleOutline({kWidth - 0.08f, 0.10f}, 0.04f, 2);
    const MeshData bumper =
        ModelBuilder::Placed(MeshLibrary::Extrude(bumperOutline, 0.10f, colours.accent), {}, {kDown, kBack});
    const MeshData lamp = ModelBuilder::Placed(MeshLibrary::Box({0.18f, 0.09f, 0.04f}), {}, {kDown, kBack});
    const float lampY = bottom + std::min(0.2f, shape.bodyHeight - 0.07f);
    for (const float end : {1.0f, -1.0f}) {
        const float yaw = end > 0.0f ? 0.0f : 180.0f;
        car.Add(bumper, {.position = {0.0f, bottom + 0.05f, end * (halfLength - 0.05f)},
                         .eulerDegrees = {0.0f, yaw, 0.0f}});
        for (const float side : {1.0f, -1.0f}) {
            car.Add(lamp,
                    {.position = {side * 0.25f, lampY, end * (halfLength - 0.03f)},
                     .eulerDegrees = {0.0f, yaw, 0.0f}},
                    end > 0.0f ? kHeadLight : kTailLight);
        }
    }
    car.Add(ModelBuilder::Placed(MeshLibrary::Box({0.26f, 0.07f, 0.04f}, kGrille), {}, {kDown, kBack}),
            {.position = {0.0f, lampY, halfLength - 0.035f}});
}

void AddWheels(ModelBuilder& car, const CarShape& shape, float length) {
    // A multiple of four sides puts a vertex at the very bottom: the tyre
    // touches y = 0. The hub is only its outer disc, just proud of the tyre.
    const float radius = shape.wheelRadius;
    const MeshData tyre = MeshLibrary::Cylinder(radius, kWheelWidth, 8, true, kTyre);
    const MeshData hub = MeshLibrary::Cylinder(0.53f * radius, kHubWidth, 8, true, kHub);
    const float axleZ = 0.5f * length - (0.28f + 0.05f * length);
    for (const float end : {1.0f, -1.0f}) {
        for (const float side : {1.0f, -1.0f}) {
            // Cylinders stand on y; a quarter turn about z lays the axle along x.
            const rr::PartPose wheel{.position = {side * kWheelX, radius, end * axleZ},
                                     .eulerDegrees = {0.0f, 0.0f, 90.0f}};
            const glm::vec3 inwards(-side, 0.0f, 0.0f);
            car.Add(ModelBuilder::Placed(tyre, wheel, {inwards}));
            car.Add(ModelBuilder::Placed(hub, wheel, {inwards, kUp, kDown, kBack, -kBack}));
        }
    }
}

// The plain car of each length class.
CarShape ShapeOf(CarLength length) {
    switch (length) {
    case CarLength::Short:
        return {.cabinBack = 0.08f, .cabinFront = 0.62f, .lean = 0.1f};
    case CarLength::Medium:
        return {};
    case CarLength::Long:
        return {.cabinHeight = 0.40f, .cabinBack = 0.03f, .cabinFront = 0.8f, .lean = 0.03f};
    }
    return {};
}

} // namespace

float BodyTop(const CarShape& shape) {
    return BodyBottom(shape) + shape.bodyHeight;
}

float RoofTop(const CarShape& shape) {
    return CabinBase(shape) + shape.cabinHeight;
}

float AlongCar(float share, float length) {
    return (share - 0.5f) * length;
}

glm::vec2 Footprint(CarLength length) {
    return {kWidth, static_cast<float>(length) * kCellSize - kLengthGap};
}

MeshData BuildCar(const CarShape& shape, float length, const CarColours& colours) {
    const float bottom = BodyBottom(shape);
    ModelBuilder car;
    // One bevel step per edge: with smooth normals it still shades as rounded.
    car.Add(ModelBuilder::Placed(
        MeshLibrary::BevelledBox({kBodyWidth, shape.bodyHeight, length - 0.06f}, 0.1f, 2, colours.body),
        {.position = {0.0f, bottom + 0.5f * shape.bodyHeight, 0.0f}}, {kDown}));
    car.Add(ModelBuilder::Placed(
        MeshLibrary::Box({kBodyWidth + 0.03f, 0.07f, length - 0.2f}, Shade(colours.body, 0.5f)),
        {.position = {0.0f, bottom + 0.03f, 0.0f}}, {kDown, kUp}));
    if (shape.cabinHeight > 0.0f) {
        AddCabin(car, shape, length, colours);
    }
    AddEnds(car, shape, length, colours);
    AddWheels(car, shape, length);
    return car.Build();
}

MeshData BuildCar(CarLength length, const CarColours& colours) {
    return BuildCar(ShapeOf(length), Footprint(length).y, colours);
}

MeshData BuildCarShadow(const CarShape& shape, float length) {
    const float bodyTop = BodyTop(shape);
    const float back = AlongCar(shape.cabinBack, length);
    const float front = AlongCar(shape.cabinFront, length);
    ModelBuilder shadow;
    shadow.Add(ModelBuilder::Placed(MeshLibrary::Box({kBodyWidth, bodyTop, length - 0.06f}),
                                    {.position = {0.0f, 0.5f * bodyTop, 0.0f}}, {kDown}));
    if (shape.cabinHeight > 0.0f) {
        shadow.Add(ModelBuilder::Placed(
            MeshLibrary::Box({shape.cabinWidth, shape.cabinHeight, front - back}),
            {.position = {0.0f, CabinBase(shape) + 0.5f * shape.cabinHeight, 0.5f * (back + front)}},
            {kDown}));
    }
    return shadow.Build();
}

MeshData BuildCarShadow(CarLength length) {
    return BuildCarShadow(ShapeOf(length), Footprint(length).y);
}

MeshData BuildContactShadow(float length) {
    return ModelBuilder::Placed(
        MeshLibrary::RoundedSlab({kWidth + 0.1f, length + 0.12f}, 0.25f, 0.004f, 3, {0.0f, 0.0f, 0.0f, 1.0f}),
        {.position = {0.0f, 0.006f, 0.0f}}, {kDown});
}

} // namespace CarModels
