/*
 * Turns a style number and a paint variant into one merged car mesh. Each row of the kLooks table
 * pairs a body shape with an extra and its paints. Build has CarModels make the plain car from
 * that row, then ExtraBuilder adds the extra's parts to the same ModelBuilder. Parts are placed
 * from the shape's roof and chassis heights and from the car's length, so one recipe serves every
 * length. Shadow reads the same row, and it shares LockerOf with the visible model so that the two
 * agree.
 */
#include "game/content/CarStyles.h"

#include "engine/render/MeshLibrary.h"
#include "engine/render/ModelBuilder.h"
#include "game/content/CarModels.h"
#include "game/content/HexColour.h"
#include "game/content/ModelSpace.h"

#include <array>

namespace {

namespace MeshLibrary = rr::MeshLibrary;
using CarModels::CarShape;
using ModelSpace::kDown;
using rr::ModelBuilder;

constexpr glm::vec4 kWhite = Rgb(0xFFFFFF);
constexpr glm::vec4 kBlack = Rgb(0x22232A);
constexpr glm::vec4 kSiren = Rgb(0xFF2E3C);
constexpr glm::vec4 kBlueLight = Rgb(0x2E7BFF);
constexpr glm::vec4 kChrome = Rgb(0xD8DEE6);
constexpr glm::vec4 kGlass = Rgb(0x5C86AD);
constexpr glm::vec4 kGlow = Rgb(0x5FF4FF);

// What a style adds over the plain car.
enum class Extra {
    None,
    Hatch,
    TaxiSign,
    LightBar,
    RoofVent,
    Bed,
    BusPillars,
    Spoiler,
    Offroad,
    Cross,
    Ladder,
    Cone,
    Retro,
    Glow
};

// Colours as hex numbers, turned into vectors by Rgb only when a car is built. The roof colour
// goes to CarColours::cabin.
struct Paint {
    int body;
    int roof;
    int accent;
};

// Shape fields a row leaves out keep CarShape's defaults, so a change to those defaults reshapes
// several styles at once; sedan, taxi and police use them unchanged and differ only in extra and
// paints. The name must be a string literal or live as long, since Name hands out a view of it. A
// row missing from kLooks would compile and leave a null name.
struct Style {
    const char* name;
    CarShape shape;
    Extra extra;
    std::array<Paint, CarStyles::kVariants> paints;
};

// Bright toy paints, each style's variants far apart in hue so two cars of
// one skin side by side still read apart.
const std::array<Style, CarStyles::kStyles> kLooks{{
    {"sedan",
     {},
     Extra::None,
     {{{0xE63946, 0xE63946, 0xF1FAEE}, {0x3A86FF, 0x3A86FF, 0xE0E6EE}, {0x2EC4B6, 0xFFF4E6, 0xFFD166}}}},
    {"hatchback",
     {.bodyHeight = 0.3f, .cabinBack = 0.04f, .cabinFront = 0.6f, .lean = 0.03f},
     Extra::Hatch,
     {{{0xFF8C42, 0x2B2D42, 0xF1FAEE}, {0x8AC926, 0xF1FAEE, 0x3A3A3A}, {0xFFCA3A, 0x2B2D42, 0xF1FAEE}}}},
    {"taxi",
     {},
     Extra::TaxiSign,
     {{{0xFFC93C, 0xFFC93C, 0x2B2D42}, {0xF4F4F4, 0x2A9D8F, 0x2A9D8F}, {0xFF9F1C, 0xFF9F1C, 0x2B2D42}}}},
    {"police",
     {},
     Extra::LightBar,
     {{{0x1D3557, 0xF1FAEE, 0xF1FAEE}, {0xF1FAEE, 0x1D3557, 0x1D3557}, {0x2B2D42, 0xF1FAEE, 0xF1FAEE}}}},
    {"van",
     {.cabinHeight = 0.42f, .cabinBack = 0.02f, .cabinFront = 0.8f, .lean = 0.02f},
     Extra::RoofVent,
     {{{0xF1FAEE, 0xF1FAEE, 0x3A86FF}, {0x48CAE4, 0x48CAE4, 0xF1FAEE}, {0x9B5DE5, 0xF1FAEE, 0xFEE440}}}},
    {"pickup",
     {.bodyHeight = 0.3f,
      .cabinHeight = 0.32f,
      .cabinBack = 0.4f,
      .cabinFront = 0.72f,
      .lean = 0.03f,
      .wheelRadius = 0.19f},
     Extra::Bed,
     {{{0x2D6A4F, 0x2D6A4F, 0xD8DEE6}, {0xB5422B, 0xB5422B, 0xD8DEE6}, {0x3D5A80, 0xF1FAEE, 0xFFD166}}}},
    {"bus",
     {.bodyHeight = 0.28f,
      .cabinHeight = 0.5f,
      .cabinBack = 0.02f,
      .cabinFront = 0.97f,
      .cabinWidth = 0.74f,
      .lean = 0.01f},
     Extra::BusPillars,
     {{{0xFFBE0B, 0xF1FAEE, 0x2B2D42}, {0xE63946, 0xF1FAEE, 0xF1FAEE}, {0x06D6A0, 0xF1FAEE, 0xF1FAEE}}}},
    {"sports",
     {.bodyHeight = 0.22f,
      .cabinHeight = 0.22f,
      .cabinBack = 0.26f,
      .cabinFront = 0.64f,
      .cabinWidth = 0.62f,
      .lean = 0.1f,
      .wheelRadius = 0.16f},
     Extra::Spoiler,
     {{{0xF15BB5, 0x2B2D42, 0xF1FAEE}, {0xC1121F, 0x2B2D42, 0xF1FAEE}, {0x7B2CBF, 0x2B2D42, 0xFEE440}}}},
    {"jeep",
     {.bodyHeight = 0.34f,
      .cabinHeight = 0.34f,
      .cabinBack = 0.08f,
      .cabinFront = 0.6f,
      .lean = 0.0f,
      .wheelRadius = 0.21f},
     Extra::Offroad,
     {{{0x6A994E, 0x3A3A3A, 0x3A3A3A}, {0xDDA15E, 0x3A3A3A, 0x3A3A3A}, {0x386641, 0xF1FAEE, 0x3A3A3A}}}},
    {"ambulance",
     {.cabinHeight = 0.44f, .cabinBack = 0.02f, .cabinFront = 0.78f, .lean = 0.02f},
     Extra::Cross,
     {{{0xF8F9FA, 0xF8F9FA, 0xE63946}, {0xFFF3B0, 0xF8F9FA, 0x2A9D8F}, {0xDDEBFF, 0xF8F9FA, 0xFF8C42}}}},
    {"fire truck",
     {.bodyHeight = 0.38f,
      .cabinHeight = 0.32f,
      .cabinBack = 0.66f,
      .cabinFront = 0.93f,
      .lean = 0.02f,
      .wheelRadius = 0.19f},
     Extra::Ladder,
     {{{0xD62828, 0xD62828, 0xD8DEE6}, {0xFFBA08, 0xFFBA08, 0xD8DEE6}, {0xB5E61D, 0xF1FAEE, 0xD8DEE6}}}},
    {"ice-cream",
     {.cabinHeight = 0.4f, .cabinBack = 0.03f, .cabinFront = 0.78f, .lean = 0.03f},
     Extra::Cone,
     {{{0xFFAFCC, 0xF1FAEE, 0xF1FAEE}, {0x9EF0D8, 0xF1FAEE, 0xFFAFCC}, {0xFFF3B0, 0xF1FAEE, 0x9EF0D8}}}},
    {"retro",
     {.bodyHeight = 0.3f,
      .cabinHeight = 0.3f,
      .cabinBack = 0.22f,
      .cabinFront = 0.6f,
      .cabinWidth = 0.62f,
      .lean = 0.12f},
     Extra::Retro,
     {{{0x80ED99, 0xFFF4E6, 0xD8DEE6}, {0x90E0EF, 0xFFF4E6, 0xD8DEE6}, {0xD00000, 0xFFF4E6, 0xD8DEE6}}}},
    {"electric",
     {.bodyHeight = 0.26f, .cabinHeight = 0.27f, .cabinBack = 0.1f, .cabinFront = 0.74f, .lean = 0.15f},
     Extra::Glow,
     {{{0xF8F9FA, 0x2B2D42, 0x2B2D42}, {0x00BBF9, 0x2B2D42, 0x2B2D42}, {0x3C096C, 0xF8F9FA, 0x2B2D42}}}},
}};

// The fire truck's locker behind its cab, as tall as the cab: the ladder
// lies on it, and it throws a shadow of its own.
struct Locker {
    // In the car's space, with the centre halfway up the box and not at its foot.
    glm::vec3 centre;
    glm::vec3 size;
};

// The box starts 0.02 under the chassis top, so no gap shows between them, and ends 0.06 below the
// roof top. Along the car it runs from 0.06 inside the tail to 0.04 short of the cabin's glass.
// Both the model and the shadow take it from here; a second copy of these sums could let them
// drift apart.
Locker LockerOf(const CarShape& shape, float length) {
    const float base = CarModels::BodyTop(shape) - 0.02f;
    const float back = -0.5f * length + 0.06f;
    const float front = CarModels::AlongCar(shape.cabinBack, length) - 0.04f;
    const float height = CarModels::RoofTop(shape) - 0.06f - base;
    return {{0.0f, base + 0.5f * height, 0.5f * (back + front)}, {0.76f, height, front - back}};
}

// Adds the parts of one style's extra to a car being built.
class ExtraBuilder {
public:
    // Keeps references to car and shape, so both must outlive the builder; the paint is only read
    // here and may go afterwards.
    ExtraBuilder(ModelBuilder& car, const CarShape& shape, float length, const Paint& paint)
        : mCar(car), mShape(shape), mLength(length), mBody(Rgb(paint.body)), mRoof(Rgb(paint.roof)),
          mAccent(Rgb(paint.accent)) {}

    // Works on top of a plain car of the same shape and length. The switch has no default, so a
    // compiler that checks enum switches can point out an Extra without a case.
    void Add(Extra extra) {
        switch (extra) {
        case Extra::None:
            break;
        case Extra::Hatch:
            RoofBox({0.5f, 0.04f, 0.05f}, 0.0f, mAccent); // a spoiler lip over the tailgate
            break;
        case Extra::TaxiSign:
            RoofBox({0.36f, 0.12f, 0.16f}, 0.5f, kWhite);
            // Lifted by the sign's own height of 0.12, this black cap sits on top of it, and being
            // 0.02 wider and deeper it overhangs by 0.01 all round.
            RoofBox({0.38f, 0.04f, 0.18f}, 0.5f, kBlack, 0.12f);
            Stripe(0.5f, kBlack);
            break;
        case Extra::LightBar:
            LightBar(0.55f);
            Stripe(0.55f, mAccent);
            break;
        case Extra::RoofVent:
            // Nine tenths of the cabin's length, centred, so a margin of roof stays visible at
            // both ends.
            RoofBox({0.56f, 0.02f, 0.9f * (mShape.cabinFront - mShape.cabinBack) * mLength}, 0.5f, mAccent);
            Stripe(0.35f, mAccent);
            break;
        case Extra::Bed:
            Bed();
            break;
        case Extra::BusPillars:
            Pillars();
            Stripe(0.3f, mAccent);
            break;
        case Extra::Spoiler:
            Spoiler();
            BonnetStripes();
            break;
        case Extra::Offroad:
            Offroad();
            break;
        case Extra::Cross:
            // Two bars of equal height crossing at the middle of the roof. Their tops share a
            // plane where they overlap, which stays unseen because the colour is the same.
            RoofBox({0.4f, 0.03f, 0.12f}, 0.5f, mAccent);
            RoofBox({0.12f, 0.03f, 0.4f}, 0.5f, mAccent);
            // Near the windscreen end, clear of the cross in the middle of the roof.
            LightBar(0.92f);
            Stripe(0.45f, mAccent);
            break;
        case Extra::Ladder:
            FireBody();
            break;
        case Extra::Cone:
            Cone();
            Stripe(0.6f, mAccent);
            break;
        case Extra::Retro:
            Retro();
            break;
        case Extra::Glow:
            Glow();
            break;
        }
    }

private:
    void Part(const rr::MeshData& part, glm::vec3 at, glm::vec3 euler = glm::vec3(0.0f)) {
        mCar.Add(ModelBuilder::Placed(part, {.position = at, .eulerDegrees = euler}, {kDown}));
    }
    // The position is the box's centre, so callers add half the height to stand a box on a
    // surface.
    void Box(glm::vec3 size, glm::vec3 at, glm::vec4 colour) { Part(MeshLibrary::Box(size, colour), at); }
    float Along(float share) const { return CarModels::AlongCar(share, mLength); }
    // A box standing on the roof at a share of the cabin's length.
    void RoofBox(glm::vec3 size, float share, glm::vec4 colour, float lift = 0.0f) {
        // Share 0 is the back of the glass and 1 its front. For the default cabin, 0.14 to 0.66, a
        // share of 0.55 gives 0.14 + 0.55 * 0.52 = 0.426 of the car's length.
        const float z = Along(mShape.cabinBack + share * (mShape.cabinFront - mShape.cabinBack));
        Box(size, {0.0f, CarModels::RoofTop(mShape) + lift + 0.5f * size.y, z}, colour);
    }
    // A band along both flanks at a share of the chassis' height.
    void Stripe(float share, glm::vec4 colour) {
        // Share 1 is the chassis top and 0 its bottom: with a body height of 0.32, share 0.5 lies
        // 0.16 below the top.
        const float y = CarModels::BodyTop(mShape) - (1.0f - share) * mShape.bodyHeight;
        // One box right through the car makes the bands of both flanks. It stops 0.25 short of
        // each end, so the length must be more than 0.5.
        Box({0.8f, 0.05f, mLength - 0.5f}, {0.0f, y, 0.0f}, colour);
    }
    void LightBar(float share) {
        RoofBox({0.5f, 0.05f, 0.12f}, share, kBlack);
        for (const float side : {-1.0f, 1.0f}) {
            const float z = Along(mShape.cabinBack + share * (mShape.cabinFront - mShape.cabinBack));
            // Each lamp spans 0.04 to 0.12 above the roof and so sinks 0.01 into the bar, whose
            // top is at 0.05. Across the car the lamps reach from 0.03 to 0.23 on either side,
            // within the bar's half width of 0.25.
            Box({0.2f, 0.08f, 0.1f}, {side * 0.13f, CarModels::RoofTop(mShape) + 0.08f, z},
                side < 0.0f ? kSiren : kBlueLight);
        }
    }
    // The sizes interlock: the floor is 0.66 wide, the side walls' inner faces stand at 0.33 and
    // their outer faces at 0.39, and the tailgate's 0.78 spans both. Change one and the others
    // must follow.
    void Bed() {
        const float top = CarModels::BodyTop(mShape);
        const float back = -0.5f * mLength + 0.05f;
        const float front = Along(mShape.cabinBack);
        const float bed = front - back;
        Box({0.66f, 0.02f, bed - 0.06f}, {0.0f, top, 0.5f * (back + front)}, Rgb(0x5A4632));
        for (const float side : {-1.0f, 1.0f}) {
            Box({0.06f, 0.12f, bed}, {side * 0.36f, top + 0.06f, 0.5f * (back + front)}, mBody);
        }
        Box({0.78f, 0.12f, 0.06f}, {0.0f, top + 0.06f, back + 0.03f}, mBody);
        Box({0.7f, 0.06f, 0.06f}, {0.0f, CarModels::RoofTop(mShape) - 0.04f, front - 0.05f}, mAccent);
    }
    void Pillars() {
        const float base = CarModels::BodyTop(mShape);
        const float height = mShape.cabinHeight - 0.06f;
        const float back = Along(mShape.cabinBack) + 0.25f;
        const float front = Along(mShape.cabinFront) - 0.35f;
        // The number of gaps, not of pillars; the loop places one pillar more. Rounding down keeps
        // gaps at 0.36 or wider: a span of 2.0 gives 5 gaps of 0.4 and six pillars. The minimum of
        // 1 prevents a division by zero below when the span is short.
        const int count = std::max(1, static_cast<int>((front - back) / 0.36f));
        for (int i = 0; i <= count; ++i) {
            const float z = back + (front - back) * static_cast<float>(i) / static_cast<float>(count);
            // A single box across the cabin shows as a pillar on both sides, standing 0.01 proud
            // of the cabin's width on each.
            Box({mShape.cabinWidth + 0.02f, height, 0.05f}, {0.0f, base + 0.5f * height, z}, mBody);
        }
    }
    void Spoiler() {
        const float z = -0.5f * mLength + 0.1f;
        const float top = CarModels::BodyTop(mShape);
        for (const float side : {-1.0f, 1.0f}) {
            Box({0.04f, 0.12f, 0.05f}, {side * 0.28f, top + 0.06f, z}, kBlack);
        }
        // The wing's underside is at 0.115 and the posts end at 0.12, so they join without a gap.
        // With a depth of 0.16 its rear edge stays 0.02 inside the car's length.
        Box({0.8f, 0.03f, 0.16f}, {0.0f, top + 0.13f, z}, kBlack);
    }
    // The strips are 0.01 thick but centred only 0.002 above the surface, so they rise 0.007 and
    // are sunk 0.003. Lying exactly on the surface, their undersides would share its plane. The
    // long pair passes through the cabin, so the roof gets a strip of its own.
    void BonnetStripes() {
        const float top = CarModels::BodyTop(mShape);
        for (const float side : {-1.0f, 1.0f}) {
            Box({0.08f, 0.01f, mLength - 0.1f}, {side * 0.07f, top + 0.002f, 0.0f}, mAccent);
        }
        Box({0.24f, 0.01f, Along(mShape.cabinFront) - Along(mShape.cabinBack)},
            {0.0f, CarModels::RoofTop(mShape) + 0.002f, Along(0.5f * (mShape.cabinBack + mShape.cabinFront))},
            mAccent);
    }
    void Offroad() {
        const float spare = mShape.wheelRadius * 0.9f;
        // A quarter turn about x stands the spare wheel upright against the tail. It is 0.1 thick
        // and centred 0.05 inside the end, so it finishes flush and the car keeps the length asked
        // for.
        Part(MeshLibrary::Cylinder(spare, 0.1f, 8, true, Rgb(0x26272C)),
             {0.0f, CarModels::BodyTop(mShape) - 0.02f, -0.5f * mLength + 0.05f}, {90.0f, 0.0f, 0.0f});
        for (const float share : {0.25f, 0.75f}) {
            RoofBox({0.7f, 0.04f, 0.04f}, share, kBlack, 0.04f);
        }
        Box({0.6f, 0.05f, 0.05f}, {0.0f, CarModels::BodyTop(mShape) - 0.08f, 0.5f * mLength - 0.025f},
            kBlack);
    }
    void FireBody() {
        const Locker locker = LockerOf(mShape, mLength);
        mCar.Add(ModelBuilder::Placed(MeshLibrary::BevelledBox(locker.size, 0.04f, 2, mBody),
                                      {.position = locker.centre}, {kDown}));
        // A shutter band round the locker.
        Box({0.8f, 0.05f, locker.size.z - 0.1f}, locker.centre - glm::vec3(0.0f, 0.05f * locker.size.y, 0.0f),
            mRoof);
        const float ladderY = locker.centre.y + 0.5f * locker.size.y + 0.03f;
        // Together with the shift of 0.08 below, the extra 0.2 makes the ladder reach forward over
        // the cab. For a locker 1.6 long the ladder is 1.72: it ends 0.14 beyond the locker's
        // front and 0.02 short of its back.
        const float ladderLength = locker.size.z * 0.95f + 0.2f;
        const float ladderZ = locker.centre.z + 0.08f;
        for (const float side : {-1.0f, 1.0f}) {
            Box({0.04f, 0.04f, ladderLength}, {side * 0.16f, ladderY, ladderZ}, mAccent);
        }
        // Rounded down, so the last rung stays at least 0.1 from the front end: a ladder of 1.72
        // gets 8 rungs, at 0.1 to 1.5 from its back end.
        const int rungs = static_cast<int>(ladderLength / 0.2f);
        for (int i = 0; i < rungs; ++i) {
            const float z = ladderZ - 0.5f * ladderLength + 0.1f + 0.2f * static_cast<float>(i);
            Box({0.32f, 0.025f, 0.03f}, {0.0f, ladderY, z}, mAccent);
        }
        LightBar(0.5f);
    }
    void Cone() {
        const float z = Along(mShape.cabinBack + 0.5f * (mShape.cabinFront - mShape.cabinBack));
        const float top = CarModels::RoofTop(mShape);
        // Turned upside down, so the tip touches the roof and the rim is 0.28 above it. The
        // scoop's centre is at 0.32 and its radius is larger than the cone's, so it closes over
        // the rim; the small ball is centred on the scoop's top, at 0.47.
        Part(MeshLibrary::Cone(0.12f, 0.28f, 8, false, Rgb(0xE9B872)), {0.0f, top + 0.14f, z},
             {180.0f, 0.0f, 0.0f});
        mCar.Add(MeshLibrary::Sphere(0.15f, 8, 5, Rgb(0xFF8FB1)), rr::PartPose{{0.0f, top + 0.32f, z}});
        mCar.Add(MeshLibrary::Sphere(0.05f, 6, 4, kSiren), rr::PartPose{{0.0f, top + 0.47f, z}});
        // The serving hatch, on the kerb side.
        Box({0.02f, 0.18f, 0.5f}, {0.4f, CarModels::BodyTop(mShape) + 0.12f, z}, Rgb(0x2B2D42));
    }
    void Retro() {
        const float y = CarModels::BodyTop(mShape) - 0.08f;
        for (const float side : {-1.0f, 1.0f}) {
            Part(MeshLibrary::Cylinder(0.07f, 0.05f, 8, true, Rgb(0xFFF3B0)),
                 {side * 0.26f, y, 0.5f * mLength - 0.04f}, {90.0f, 0.0f, 0.0f});
        }
        // Chrome whatever the variant's accent is.
        Stripe(0.75f, kChrome);
    }
    void Glow() {
        const float y = CarModels::BodyTop(mShape) - 0.05f;
        // The end's sign picks both place and colour: +1 is the front, in kGlow, and -1 the tail,
        // in red.
        for (const float end : {-1.0f, 1.0f}) {
            Box({0.72f, 0.03f, 0.03f}, {0.0f, y, end * (0.5f * mLength - 0.025f)},
                end > 0.0f ? kGlow : kSiren);
        }
        Box({0.8f, 0.02f, mLength - 0.4f},
            {0.0f, CarModels::BodyTop(mShape) - mShape.bodyHeight + 0.09f, 0.0f}, kGlow);
    }

    ModelBuilder& mCar;
    const CarShape& mShape;
    float mLength;
    glm::vec4 mBody;
    glm::vec4 mRoof;
    glm::vec4 mAccent;
};

// In C++ the remainder keeps the sign of value, so a negative style would become a huge index
// after the cast to size_t. Adding count mends that: for 14 styles, -1 gives 13 and 14 gives 0.
// The count must be positive.
int Wrap(int value, int count) {
    return (value % count + count) % count;
}

} // namespace

std::string_view CarStyles::Name(int style) {
    return kLooks[static_cast<std::size_t>(Wrap(style, kStyles))].name;
}

glm::vec4 CarStyles::Paint(int style, int variant) {
    return Rgb(kLooks[static_cast<std::size_t>(Wrap(style, kStyles))]
                   .paints[static_cast<std::size_t>(Wrap(variant, kVariants))]
                   .body);
}

rr::MeshData CarStyles::Build(int style, float length, int variant) {
    const Style& look = kLooks[static_cast<std::size_t>(Wrap(style, kStyles))];
    // The leading :: is needed because inside a member function plain Paint names
    // CarStyles::Paint, the method.
    const ::Paint& paint = look.paints[static_cast<std::size_t>(Wrap(variant, kVariants))];
    const CarModels::CarColours colours{
        .body = Rgb(paint.body), .cabin = Rgb(paint.roof), .window = kGlass, .accent = Rgb(paint.accent)};
    ModelBuilder car;
    // The plain car goes in first and the extra is laid over it; both must get the same shape and
    // length or the parts would miss the body.
    car.Add(CarModels::BuildCar(look.shape, length, colours));
    ExtraBuilder(car, look.shape, length, paint).Add(look.extra);
    return car.Build();
}

rr::MeshData CarStyles::Shadow(int style, float length) {
    const Style& look = kLooks[static_cast<std::size_t>(Wrap(style, kStyles))];
    rr::MeshData shadow = CarModels::BuildCarShadow(look.shape, length);
    // Only this extra is added to the shadow. The fire truck's cab begins at 0.66 of its length,
    // so without the locker the long part behind it would cast a shadow no higher than the
    // chassis.
    if (look.extra == Extra::Ladder) {
        const Locker locker = LockerOf(look.shape, length);
        // Placed has already moved the box into the car's space, hence the identity matrix.
        shadow.Append(
            ModelBuilder::Placed(MeshLibrary::Box(locker.size), {.position = locker.centre}, {kDown}),
            glm::mat4(1.0f));
    }
    return shadow;
}
