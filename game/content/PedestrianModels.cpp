/*
 * Builds the walkers' meshes out of simple solids, coloured and sized by a PedestrianLook. Torso,
 * Head, Leg and Limb each make one part about its own origin; BuildPedestrianParts returns them
 * apart for animation, and BuildPedestrian sets the same parts at the neck, hips and shoulders and
 * merges them. Many solids overlap on purpose, and the faces this buries are named to
 * ModelBuilder::Placed as hidden. Moving or resizing a solid can therefore bring a hidden side
 * into view.
 */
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
constexpr float kBodyRadius = 0.12f;
// Bottom plus height is 0.5, the height of kNeck, and the bottom lies below the hips at 0.22 so
// that the leg tops start inside the body. Change these together with the joints in the header.
constexpr float kBodyBottom = 0.18f;
constexpr float kBodyTall = 0.32f;
constexpr float kHeadRadius = 0.135f;
// The head's centre above the neck.
constexpr float kHeadLift = 0.08f;
// Top of the bare skull above the neck, 0.215; hats and the bun are placed from it.
constexpr float kCrown = kHeadLift + kHeadRadius;

glm::vec3 BodyScale(const PedestrianLook& look) {
    // Depth follows only 15% of the change in girth: 1.2 gives 1.2 times the width but 1.03 times
    // the depth.
    return {look.girth, 1.0f, 0.85f + 0.15f * look.girth};
}

void AddSkirt(ModelBuilder& person, const PedestrianLook& look) {
    switch (look.outfit) {
    case Outfit::Shirt:
        return;
    case Outfit::Coat:
        // Open at the bottom: the legs swing inside it.
        person.Add(MeshLibrary::Cylinder(kBodyRadius + 0.008f, 0.15f, 8, false, look.body),
                   {.position = {0.0f, 0.2f, 0.0f}, .scale = BodyScale(look)});
        return;
    case Outfit::Dress:
        // Scaled by girth in depth too, unlike the body, so the hem stays round.
        person.Add(MeshLibrary::Cone(0.155f, 0.42f, 8, true, look.body),
                   {.position = {0.0f, 0.3f, 0.0f}, .scale = {look.girth, 1.0f, look.girth}});
        return;
    }
}

void AddExtras(ModelBuilder& person, const PedestrianLook& look) {
    // How far the body reaches along z at this girth, so that the tie and the backpack stay
    // against it on a wide or narrow walker.
    const float front = kBodyRadius * BodyScale(look).z;
    if (look.tie) {
        // The tie's back lies 0.014 inside the body and its face stands 0.006 proud of it.
        person.Add(ModelBuilder::Placed(MeshLibrary::Box({0.035f, 0.16f, 0.02f}, look.accent),
                                        {.position = {0.0f, 0.39f, front - 0.004f}}, {kBack}));
    }
    if (look.band) {
        person.Add(MeshLibrary::Cylinder(kBodyRadius + 0.006f, 0.045f, 8, false, look.accent),
                   {.position = {0.0f, 0.36f, 0.0f}, .scale = BodyScale(look)});
    }
    if (look.backpack) {
        // The pack's near side sinks 0.01 into the back, which is why its +z face can go.
        person.Add(ModelBuilder::Placed(MeshLibrary::Box({0.17f, 0.2f, 0.08f}, look.accent),
                                        {.position = {0.0f, 0.36f, -front - 0.03f}}, {glm::vec3(0, 0, 1)}));
    }
}

MeshData Torso(const PedestrianLook& look) {
    ModelBuilder person;
    person.Add(MeshLibrary::Capsule(kBodyRadius, kBodyTall, 8, 2, look.body),
               {.position = {0.0f, kBodyBottom + 0.5f * kBodyTall, 0.0f}, .scale = BodyScale(look)});
    AddSkirt(person, look);
    AddExtras(person, look);
    return person.Build();
}

// Hair is added under any hat. Its top is at 0.08 + 0.045 + 0.7 × 0.142 = 0.224, just over the
// skull's 0.215, so a hat has to reach higher still.
void AddHair(ModelBuilder& head, const PedestrianLook& look) {
    if (look.hairStyle == Hair::Bald) {
        return;
    }
    // A squashed sphere set back and up covers the crown and the back of the
    // head and leaves the face clear; its underside is inside the head.
    head.Add(ModelBuilder::Placed(
        MeshLibrary::Sphere(kHeadRadius + 0.007f, 10, 6, look.hair),
        {.position = {0.0f, kHeadLift + 0.045f, -0.02f}, .scale = {1.0f, 0.7f, 1.0f}}, {kDown}));
    switch (look.hairStyle) {
    case Hair::Long:
        // The slab hangs to 0.06 below the neck, and its front face is inside the head.
        head.Add(ModelBuilder::Placed(MeshLibrary::Box({0.25f, 0.2f, 0.08f}, look.hair),
                                      {.position = {0.0f, kHeadLift - 0.04f, -0.085f}},
                                      {glm::vec3(0, 0, 1)}));
        break;
    case Hair::Bun:
        head.Add(MeshLibrary::Sphere(0.06f, 6, 4, look.hair), {.position = {0.0f, kCrown + 0.01f, -0.06f}});
        break;
    case Hair::Ponytail:
        head.Add(MeshLibrary::Capsule(0.035f, 0.16f, 6, 1, look.hair),
                 {.position = {0.0f, kHeadLift + 0.02f, -0.15f}, .eulerDegrees = {-20.0f, 0.0f, 0.0f}});
        break;
    // Nothing beyond the shared cap of hair; Bald has already returned and is listed to complete
    // the switch.
    case Hair::Short:
    case Hair::Bald:
        break;
    }
}

// A brim and a crown: the hats differ in their sizes.
void AddBrimmed(ModelBuilder& head, glm::vec4 colour, float brim, float crown, float tall) {
    head.Add(MeshLibrary::Cylinder(brim, 0.015f, 10, true, colour),
             {.position = {0.0f, kCrown - 0.04f, 0.0f}});
    // The crown stands on the brim's middle plane: the top hat's runs from 0.175 to 0.335 above
    // the neck.
    head.Add(MeshLibrary::Cylinder(crown, tall, 10, true, colour),
             {.position = {0.0f, kCrown - 0.04f + 0.5f * tall, 0.0f}});
}

void AddHeadwear(ModelBuilder& head, const PedestrianLook& look) {
    // Wider than the hair's 0.142, so hair does not poke through the sides of a cap or beanie.
    const float dome = kHeadRadius + 0.012f;
    switch (look.headwear) {
    case Headwear::None:
        return;
    case Headwear::Cap:
        head.Add(ModelBuilder::Placed(
            MeshLibrary::Sphere(dome, 10, 5, look.hat),
            {.position = {0.0f, kHeadLift + 0.055f, 0.0f}, .scale = {1.0f, 0.75f, 1.0f}}, {kDown}));
        // The peak starts inside the dome, at z = 0.11, and ends at 0.19, past the dome's front at
        // 0.147.
        head.Add(MeshLibrary::Box({0.16f, 0.015f, 0.08f}, look.hat),
                 {.position = {0.0f, kHeadLift + 0.07f, 0.15f}});
        return;
    case Headwear::HardHat:
        head.Add(ModelBuilder::Placed(
            MeshLibrary::Sphere(dome + 0.01f, 10, 5, look.hat),
            {.position = {0.0f, kHeadLift + 0.06f, 0.0f}, .scale = {1.0f, 0.8f, 1.0f}}, {kDown}));
        // Set at the dome's widest level, where it stands out by 0.02 all round.
        head.Add(MeshLibrary::Cylinder(dome + 0.03f, 0.015f, 10, true, look.hat),
                 {.position = {0.0f, kHeadLift + 0.06f, 0.0f}});
        return;
    case Headwear::Beanie:
        head.Add(ModelBuilder::Placed(
            MeshLibrary::Sphere(dome, 10, 5, look.hat),
            {.position = {0.0f, kHeadLift + 0.055f, -0.005f}, .scale = {1.0f, 0.85f, 1.0f}}, {kDown}));
        // The bobble's centre is just under the top of the dome, so about half of it shows.
        head.Add(MeshLibrary::Sphere(0.04f, 6, 4, look.accent), {.position = {0.0f, kCrown + 0.04f, 0.0f}});
        return;
    case Headwear::ChefHat:
        // The tube needs no end caps: its foot is inside the head and its top inside the puff.
        head.Add(MeshLibrary::Cylinder(0.1f, 0.1f, 10, false, look.hat), {.position = {0.0f, kCrown, 0.0f}});
        head.Add(ModelBuilder::Placed(MeshLibrary::Sphere(0.125f, 10, 5, look.hat),
                                      {.position = {0.0f, kCrown + 0.07f, 0.0f}, .scale = {1.0f, 0.6f, 1.0f}},
                                      {kDown}));
        return;
    case Headwear::TopHat:
        AddBrimmed(head, look.hat, 0.16f, 0.095f, 0.16f);
        head.Add(MeshLibrary::Cylinder(0.098f, 0.03f, 10, false, look.accent),
                 {.position = {0.0f, kCrown - 0.01f, 0.0f}});
        return;
    }
}

MeshData Head(const PedestrianLook& look) {
    ModelBuilder head;
    // The crown is under the hair; the backs of the eyes are inside the head.
    head.Add(ModelBuilder::Placed(MeshLibrary::Sphere(kHeadRadius, 10, 6, look.head),
                                  {.position = {0.0f, kHeadLift, 0.0f}}, {kUp}));
    AddHair(head, look);
    AddHeadwear(head, look);
    // The glasses take the place of the eyes, as one box 0.17 wide spans both.
    if (look.sunglasses) {
        head.Add(ModelBuilder::Placed(MeshLibrary::Box({0.17f, 0.045f, 0.03f}, kEye),
                                      {.position = {0.0f, kHeadLift + 0.01f, 0.118f}}, {kBack}));
        return head.Build();
    }
    const MeshData eye = MeshLibrary::Sphere(0.022f, 6, 4, kEye);
    for (const float side : {1.0f, -1.0f}) {
        head.Add(
            ModelBuilder::Placed(eye, {.position = {side * 0.05f, kHeadLift + 0.005f, 0.125f}}, {kBack}));
    }
    return head.Build();
}

// A limb of `size` hanging from its origin, its top inside the torso: the
// upper `covered` part clothed, the rest in `end` (skin, or a shoe).
MeshData Limb(glm::vec3 size, float covered, glm::vec4 clothes, glm::vec4 end) {
    ModelBuilder limb;
    const float upper = covered * size.y;
    // The arm, 0.2 long and 0.75 covered, gets a sleeve of 0.15 and a hand of 0.05. The lower box
    // is a little narrower, so the piece above hides its top.
    limb.Add(ModelBuilder::Placed(MeshLibrary::Box({size.x, upper, size.z}, clothes),
                                  {.position = {0.0f, -0.5f * upper, 0.0f}}, {kUp}));
    const float lower = size.y - upper;
    limb.Add(ModelBuilder::Placed(MeshLibrary::Box({size.x * 0.92f, lower, size.z * 0.92f}, end),
                                  {.position = {0.0f, -upper - 0.5f * lower, 0.0f}}, {kUp}));
    return limb.Build();
}

MeshData Leg(const PedestrianLook& look) {
    constexpr float kShoe = 0.045f;
    constexpr float kWide = 0.075f;
    const float trousers = look.shorts ? 0.45f : 1.0f;
    ModelBuilder leg;
    // Limb and shoe are both measured from kHip.y, so the sole stays on the ground if the hip is
    // moved. The limb is 0.175 long; shorts cover 0.079 of it and leave 0.096 of shin in the skin
    // colour.
    leg.Add(Limb({kWide, kHip.y - kShoe, kWide}, trousers, look.legs, look.head));
    // The toe sticks out in front, so the feet show which way one walks.
    leg.Add(MeshLibrary::Box({kWide + 0.01f, kShoe, kWide + 0.04f}, look.shoes),
            {.position = {0.0f, 0.5f * kShoe - kHip.y, 0.02f}});
    return leg.Build();
}

} // namespace

PedestrianParts BuildPedestrianParts(const PedestrianLook& look) {
    // The order must match the fields of PedestrianParts: all four are MeshData, so a swap would
    // still compile.
    return {Torso(look), Head(look), Leg(look), Limb({0.05f, 0.2f, 0.05f}, 0.75f, look.body, look.head)};
}

MeshData BuildPedestrian(const PedestrianLook& look) {
    const PedestrianParts parts = BuildPedestrianParts(look);
    ModelBuilder person;
    person.Add(parts.torso);
    person.Add(parts.head, {.position = kNeck});
    for (const float side : {1.0f, -1.0f}) {
        // Only the joint's position is mirrored, not the mesh. That works while a leg and an arm
        // are symmetric in x; a one-sided detail would appear on the same side of both.
        const glm::vec3 mirror{side, 1.0f, 1.0f};
        person.Add(parts.leg, {.position = kHip * mirror});
        person.Add(parts.arm, {.position = kShoulder * mirror});
    }
    return person.Build();
}

MeshData BuildPedestrianShadow() {
    // One height for all looks, near the bare crown at 0.5 + 0.215; hats, girth and skirts do not
    // change the shadow.
    constexpr float kTall = 0.7f;
    return ModelBuilder::Placed(MeshLibrary::Cylinder(0.13f, kTall, 6),
                                {.position = {0.0f, 0.5f * kTall, 0.0f}}, {kDown});
}

} // namespace PedestrianModels
