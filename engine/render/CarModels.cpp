#include "engine/render/CarModels.h"

#include "engine/render/MeshLibrary.h"
#include "engine/render/ModelBuilder.h"

namespace rr::CarModels {
namespace {

constexpr glm::vec4 kTyre{0.16f, 0.16f, 0.18f, 1.0f};
constexpr glm::vec4 kHub{0.86f, 0.87f, 0.90f, 1.0f};
constexpr glm::vec4 kHeadLight{1.0f, 0.96f, 0.75f, 1.0f};
constexpr glm::vec4 kTailLight{0.90f, 0.12f, 0.12f, 1.0f};
constexpr glm::vec4 kEye{0.12f, 0.12f, 0.15f, 1.0f};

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

} // namespace

glm::vec2 Footprint(CarLength length) {
    return {kWidth, static_cast<float>(length) * kCellSize - kLengthGap};
}

MeshData BuildCar(CarLength length, const CarColours& colours) {
    const float carLength = Footprint(length).y;
    const float halfLength = 0.5f * carLength;
    const Cabin cabin = CabinOf(length);
    const float cabinLength = cabin.length > 0.0f ? cabin.length : carLength + cabin.length;

    ModelBuilder car;
    car.Add(MeshLibrary::BevelledBox({kBodyWidth, kBodyHeight, carLength - 0.06f}, 0.1f, 4),
            {.position = {0.0f, kBodyBottom + 0.5f * kBodyHeight, 0.0f}}, colours.body);

    car.Add(MeshLibrary::BevelledBox({kCabinWidth, cabin.height, cabinLength}, 0.1f, 4),
            {.position = {0.0f, kCabinBase + 0.5f * cabin.height, cabin.offsetZ}}, colours.cabin);
    // The band stands a little proud of the cabin on every side, so it reads
    // as windscreen, rear and side windows at once.
    car.Add(
        MeshLibrary::BevelledBox({kCabinWidth + 0.02f, 0.52f * cabin.height, cabinLength + 0.02f}, 0.05f, 2),
        {.position = {0.0f, kCabinBase + 0.5f * cabin.height, cabin.offsetZ}}, colours.window);

    const MeshData bumper = MeshLibrary::BevelledBox({kWidth - 0.08f, 0.10f, 0.10f}, 0.04f, 2);
    const MeshData lamp = MeshLibrary::BevelledBox({0.16f, 0.08f, 0.04f}, 0.015f, 2);
    for (const float end : {1.0f, -1.0f}) {
        car.Add(bumper, {.position = {0.0f, 0.17f, end * (halfLength - 0.05f)}}, colours.accent);
        for (const float side : {1.0f, -1.0f}) {
            car.Add(lamp, {.position = {side * 0.24f, 0.34f, end * (halfLength - 0.03f)}},
                    end > 0.0f ? kHeadLight : kTailLight);
        }
    }

    // A multiple of four sides puts a vertex at the very bottom: the tyre touches y = 0.
    const MeshData tyre = MeshLibrary::Cylinder(kWheelRadius, kWheelWidth, 16);
    const MeshData hub = MeshLibrary::Cylinder(0.09f, kHubWidth, 12);
    const float axleZ = halfLength - 0.42f;
    for (const float end : {1.0f, -1.0f}) {
        for (const float side : {1.0f, -1.0f}) {
            // Cylinders stand on y; a quarter turn about z lays the axle along x.
            const ModelBuilder::Pose wheel{.position = {side * kWheelX, kWheelRadius, end * axleZ},
                                           .eulerDegrees = {0.0f, 0.0f, 90.0f}};
            car.Add(tyre, wheel, kTyre);
            car.Add(hub, wheel, kHub);
        }
    }
    return car.Build();
}

MeshData BuildPedestrian(const PedestrianColours& colours) {
    constexpr float kBodyRadius = 0.13f;
    constexpr float kBodyTall = 0.46f;
    constexpr float kHeadRadius = 0.135f;
    constexpr float kHeadY = kBodyTall + 0.11f;

    ModelBuilder person;
    person.Add(MeshLibrary::Capsule(kBodyRadius, kBodyTall, 14, 4),
               {.position = {0.0f, 0.5f * kBodyTall, 0.0f}}, colours.body);
    person.Add(MeshLibrary::Sphere(kHeadRadius, 16, 10), {.position = {0.0f, kHeadY, 0.0f}}, colours.head);
    // A squashed sphere set back and up covers the crown and the back of the
    // head and leaves the face clear.
    person.Add(MeshLibrary::Sphere(kHeadRadius + 0.007f, 16, 10),
               {.position = {0.0f, kHeadY + 0.045f, -0.02f}, .scale = {1.0f, 0.7f, 1.0f}}, colours.hair);
    const MeshData eye = MeshLibrary::Sphere(0.022f, 8, 6);
    for (const float side : {1.0f, -1.0f}) {
        person.Add(eye, {.position = {side * 0.05f, kHeadY + 0.005f, 0.125f}}, kEye);
    }
    return person.Build();
}

} // namespace rr::CarModels
