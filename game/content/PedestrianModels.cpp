#include "game/content/PedestrianModels.h"

#include "engine/render/MeshLibrary.h"
#include "engine/render/ModelBuilder.h"
#include "game/content/ModelSpace.h"

namespace PedestrianModels {
namespace {

using ModelSpace::kBack;
using ModelSpace::kDown;
using ModelSpace::kUp;
using rr::MeshData;
using rr::ModelBuilder;
namespace MeshLibrary = rr::MeshLibrary;

constexpr glm::vec4 kEye{0.12f, 0.12f, 0.15f, 1.0f};

MeshData Torso(const PedestrianColours& colours) {
    constexpr float kBodyRadius = 0.12f;
    constexpr float kBodyBottom = 0.18f;
    constexpr float kBodyTall = 0.32f;
    constexpr float kHeadRadius = 0.135f;
    constexpr float kHeadY = kBodyBottom + kBodyTall + 0.08f;

    ModelBuilder person;
    person.Add(MeshLibrary::Capsule(kBodyRadius, kBodyTall, 8, 2, colours.body),
               {.position = {0.0f, kBodyBottom + 0.5f * kBodyTall, 0.0f}});
    // The crown is under the hair; the backs of the eyes are inside the head.
    person.Add(ModelBuilder::Placed(MeshLibrary::Sphere(kHeadRadius, 10, 6, colours.head),
                                    {.position = {0.0f, kHeadY, 0.0f}}, {kUp}));
    // A squashed sphere set back and up covers the crown and the back of the
    // head and leaves the face clear; its underside is inside the head.
    person.Add(ModelBuilder::Placed(
        MeshLibrary::Sphere(kHeadRadius + 0.007f, 10, 6, colours.hair),
        {.position = {0.0f, kHeadY + 0.045f, -0.02f}, .scale = {1.0f, 0.7f, 1.0f}}, {kDown}));
    const MeshData eye = MeshLibrary::Sphere(0.022f, 6, 4, kEye);
    for (const float side : {1.0f, -1.0f}) {
        person.Add(ModelBuilder::Placed(eye, {.position = {side * 0.05f, kHeadY + 0.005f, 0.125f}}, {kBack}));
    }
    return person.Build();
}

// A box of `size` hanging from its origin.
MeshData Limb(glm::vec3 size, glm::vec4 colour) {
    // Its top is inside the torso.
    return ModelBuilder::Placed(MeshLibrary::Box(size, colour), {.position = {0.0f, -0.5f * size.y, 0.0f}},
                                {kUp});
}

} // namespace

PedestrianParts BuildPedestrianParts(const PedestrianColours& colours) {
    return {Torso(colours), Limb({0.075f, kHip.y, 0.075f}, colours.legs),
            Limb({0.05f, 0.2f, 0.05f}, colours.body)};
}

MeshData BuildPedestrian(const PedestrianColours& colours) {
    const PedestrianParts parts = BuildPedestrianParts(colours);
    ModelBuilder person;
    person.Add(parts.torso);
    for (const float side : {1.0f, -1.0f}) {
        const glm::vec3 mirror{side, 1.0f, 1.0f};
        person.Add(parts.leg, {.position = kHip * mirror});
        person.Add(parts.arm, {.position = kShoulder * mirror});
    }
    return person.Build();
}

MeshData BuildPedestrianShadow() {
    constexpr float kTall = 0.7f;
    return ModelBuilder::Placed(MeshLibrary::Cylinder(0.13f, kTall, 6),
                                {.position = {0.0f, 0.5f * kTall, 0.0f}}, {kDown});
}

} // namespace PedestrianModels
