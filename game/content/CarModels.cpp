#include "game/content/CarModels.h"

#include "engine/render/MeshLibrary.h"
#include "engine/render/ModelBuilder.h"
#include "game/content/ModelSpace.h"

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

// The models are drawn eighty at a time on a software rasteriser, where
// every triangle costs, so each part is as coarse as still reads as round
// and keeps none of the faces that lie against another part or the ground.

// Proportions shared by every class: a chunky body low on big wheels, the
// wheels poking out of its sides, the hubs flush with the footprint's edge.
constexpr float kWheelRadius = 0.17f;
constexpr float kWheelWidth = 0.13f;
constexpr float kHubWidth = 0.16f;
constexpr float kWheelX = 0.5f * kWidth - 0.5f * kHubWidth;
constexpr float kBodyWidth = 0.78f;
constexpr float kBodyBottom = 0.12f;
constexpr float kBodyHeight = 0.32f;
constexpr float kCabinWidth = 0.66f;
constexpr float kCabinBase = kBodyBottom + kBodyHeight - 0.02f; // sunk into the body: no seam shows

struct Cabin {
    float length; // < 0: the footprint's length minus this much
    float offsetZ;
    float height;
};

Cabin CabinOf(CarLength length) {
    switch (length) {
    case CarLength::Short:
        return {0.95f, -0.12f, 0.30f};
    case CarLength::Medium:
        return {1.45f, -0.15f, 0.30f};
    case CarLength::Long:
        return {-0.55f, -0.10f, 0.40f};
    }
    return {0.95f, -0.12f, 0.30f};
}

using ModelSpace::kBack;
using ModelSpace::kDown;
using ModelSpace::kUp;

} // namespace

glm::vec2 Footprint(CarLength length) {
    return {kWidth, static_cast<float>(length) * kCellSize - kLengthGap};
}

MeshData BuildCar(CarLength length, const CarColours& colours) {
    const float carLength = Footprint(length).y;
    const float halfLength = 0.5f * carLength;
    const Cabin cabin = CabinOf(length);
    const float cabinLength = cabin.length > 0.0f ? cabin.length : carLength + cabin.length;
    const float cabinY = kCabinBase + 0.5f * cabin.height;

    ModelBuilder car;
    // One bevel step per edge: with smooth normals it still shades as rounded.
    car.Add(ModelBuilder::Placed(
        MeshLibrary::BevelledBox({kBodyWidth, kBodyHeight, carLength - 0.06f}, 0.1f, 2, colours.body),
        {.position = {0.0f, kBodyBottom + 0.5f * kBodyHeight, 0.0f}}, {kDown}));
    car.Add(ModelBuilder::Placed(
        MeshLibrary::BevelledBox({kCabinWidth, cabin.height, cabinLength}, 0.1f, 2, colours.cabin),
        {.position = {0.0f, cabinY, cabin.offsetZ}}, {kDown}));
    // The band stands a little proud of the cabin all round, so it reads as
    // windscreen, rear and side windows at once; its ends are inside the cabin.
    const std::vector<glm::vec2> band =
        MeshLibrary::RoundedRectangleOutline({kCabinWidth + 0.02f, cabinLength + 0.02f}, 0.1f, 2);
    car.Add(ModelBuilder::Placed(MeshLibrary::Extrude(band, 0.52f * cabin.height, colours.window),
                                 {.position = {0.0f, cabinY, cabin.offsetZ}}, {kDown, kUp}));

    // Bumpers and lamps are built for the front; a half turn makes the back
    // ones. Their inner sides are buried in the body.
    const std::vector<glm::vec2> bumperOutline =
        MeshLibrary::RoundedRectangleOutline({kWidth - 0.08f, 0.10f}, 0.04f, 2);
    const MeshData bumper =
        ModelBuilder::Placed(MeshLibrary::Extrude(bumperOutline, 0.10f, colours.accent), {}, {kDown, kBack});
    const MeshData lamp = ModelBuilder::Placed(MeshLibrary::Box({0.16f, 0.08f, 0.04f}), {}, {kDown, kBack});
    for (const float end : {1.0f, -1.0f}) {
        const float yaw = end > 0.0f ? 0.0f : 180.0f;
        car.Add(bumper,
                {.position = {0.0f, 0.17f, end * (halfLength - 0.05f)}, .eulerDegrees = {0.0f, yaw, 0.0f}});
        for (const float side : {1.0f, -1.0f}) {
            car.Add(lamp,
                    {.position = {side * 0.24f, 0.34f, end * (halfLength - 0.03f)},
                     .eulerDegrees = {0.0f, yaw, 0.0f}},
                    end > 0.0f ? kHeadLight : kTailLight);
        }
    }

    // A multiple of four sides puts a vertex at the very bottom: the tyre
    // touches y = 0. The hub is only its outer disc, just proud of the tyre.
    const MeshData tyre = MeshLibrary::Cylinder(kWheelRadius, kWheelWidth, 8, true, kTyre);
    const MeshData hub = MeshLibrary::Cylinder(0.09f, kHubWidth, 8, true, kHub);
    const float axleZ = halfLength - 0.42f;
    for (const float end : {1.0f, -1.0f}) {
        for (const float side : {1.0f, -1.0f}) {
            // Cylinders stand on y; a quarter turn about z lays the axle along x.
            const rr::PartPose wheel{.position = {side * kWheelX, kWheelRadius, end * axleZ},
                                     .eulerDegrees = {0.0f, 0.0f, 90.0f}};
            const glm::vec3 inwards(-side, 0.0f, 0.0f);
            car.Add(ModelBuilder::Placed(tyre, wheel, {inwards}));
            car.Add(ModelBuilder::Placed(hub, wheel, {inwards, kUp, kDown, kBack, -kBack}));
        }
    }
    return car.Build();
}

MeshData BuildCarShadow(CarLength length) {
    const float carLength = Footprint(length).y;
    const Cabin cabin = CabinOf(length);
    const float cabinLength = cabin.length > 0.0f ? cabin.length : carLength + cabin.length;
    const float bodyTop = kBodyBottom + kBodyHeight;
    ModelBuilder shadow;
    shadow.Add(ModelBuilder::Placed(MeshLibrary::Box({kBodyWidth, bodyTop, carLength - 0.06f}),
                                    {.position = {0.0f, 0.5f * bodyTop, 0.0f}}, {kDown}));
    shadow.Add(ModelBuilder::Placed(MeshLibrary::Box({kCabinWidth, cabin.height, cabinLength}),
                                    {.position = {0.0f, kCabinBase + 0.5f * cabin.height, cabin.offsetZ}},
                                    {kDown}));
    return shadow.Build();
}

} // namespace CarModels
