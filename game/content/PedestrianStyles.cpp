/*
 * Keeps one table of pedestrian characters and answers lookups by style number. MakeStyles fills
 * the table, starting each entry from four colours and then setting what differs from the
 * defaults. At holds the finished table in a function-local static and wraps the number, and the
 * public methods each hand out one field of the entry it finds. The table is built on the first
 * lookup, is const from then on, and lives until the program ends.
 */
#include "game/content/PedestrianStyles.h"

#include "game/content/HexColour.h"

#include <array>

namespace {

using PedestrianModels::Hair;
using PedestrianModels::Headwear;
using PedestrianModels::Outfit;
using PedestrianModels::PedestrianLook;

// Skin tones from fair to deep.
constexpr glm::vec4 kFair = Rgb(0xFCD9BE);
constexpr glm::vec4 kLight = Rgb(0xF1C09A);
constexpr glm::vec4 kTan = Rgb(0xD39A6A);
constexpr glm::vec4 kBrown = Rgb(0xA66A42);
constexpr glm::vec4 kDeep = Rgb(0x6E432A);

// An entry that gives {} for gait walks with the defaults of PedestrianStyles::Gait, and one that
// leaves out scale stays at 1.0.
struct Style {
    std::string_view name;
    PedestrianLook look;
    PedestrianStyles::Gait gait;
    float scale = 1.0f;
};

// Fills in just the four colours a style always has to choose. Outfit, hair style, headwear, girth
// and the rest keep the defaults of PedestrianLook, so MakeStyles needs a line only where a
// character departs from them.
PedestrianLook Look(glm::vec4 body, glm::vec4 skin, glm::vec4 hair, glm::vec4 legs) {
    PedestrianLook look;
    look.body = body;
    look.head = skin;
    look.hair = hair;
    look.legs = legs;
    return look;
}

// The position in the array is the style number callers pass in, so moving an entry changes which
// character a number stands for. A new entry needs kStyles raised with it, because the array has
// exactly that many places.
std::array<Style, PedestrianStyles::kStyles> MakeStyles() {
    std::array<Style, PedestrianStyles::kStyles> styles;
    styles[0] = {"office worker", Look(Rgb(0x4D8FEB), kLight, Rgb(0x5A3825), Rgb(0x2F3340)), {}};
    styles[0].look.tie = true;
    styles[0].look.accent = Rgb(0xD63A3A);

    styles[1] = {"jogger", Look(Rgb(0xEE4D47), kTan, Rgb(0x1E1E1E), Rgb(0x26262E)), {}};
    styles[1].look.shorts = true;
    styles[1].look.shoes = Rgb(0xF2F2F2);
    styles[1].look.headwear = Headwear::Cap;
    styles[1].look.hat = Rgb(0xFFFFFF);
    // This assignment replaces the whole gait, so a field left out falls back to its default in
    // Gait and not to an earlier value. The designated names must follow the order in which Gait
    // declares them.
    styles[1].gait = {.cycle = 0.3f, .stride = 50.0f, .armSwing = 55.0f, .bob = 0.04f, .lean = 7.0f};

    styles[2] = {"hiker", Look(Rgb(0x3FA45B), kBrown, Rgb(0x3A2A1E), Rgb(0x8A7552)), {}};
    styles[2].look.outfit = Outfit::Coat;
    styles[2].look.backpack = true;
    styles[2].look.accent = Rgb(0xE0872B);
    styles[2].look.headwear = Headwear::Beanie;
    styles[2].look.hat = Rgb(0xF4C430);
    styles[2].look.shoes = Rgb(0x5B3A22);
    styles[2].gait = {.cycle = 0.45f, .stride = 38.0f, .armSwing = 25.0f, .bob = 0.02f, .lean = 6.0f};

    styles[3] = {"chef", Look(Rgb(0xF7F7F2), kDeep, Rgb(0x1E1E1E), Rgb(0x3B3B46)), {}};
    styles[3].look.outfit = Outfit::Coat;
    styles[3].look.headwear = Headwear::ChefHat;
    styles[3].look.hat = Rgb(0xFFFFFF);
    styles[3].look.girth = 1.15f;
    // No lean is given here, so the chef walks upright with the default of 0 degrees.
    styles[3].gait = {.cycle = 0.42f, .stride = 32.0f, .armSwing = 18.0f, .bob = 0.02f};

    styles[4] = {"grandma", Look(Rgb(0x9B5DE5), kFair, Rgb(0xD9D9DE), Rgb(0xF1C09A)), {}};
    styles[4].look.outfit = Outfit::Dress;
    styles[4].look.hairStyle = Hair::Bun;
    styles[4].look.shoes = Rgb(0x6B4A33);
    styles[4].look.girth = 1.1f;
    styles[4].gait = {.cycle = 0.55f, .stride = 22.0f, .armSwing = 12.0f, .bob = 0.012f, .lean = 8.0f};

    styles[5] = {"builder", Look(Rgb(0xFF8C42), kDeep, Rgb(0x1E1E1E), Rgb(0x35558C)), {}};
    styles[5].look.band = true;
    styles[5].look.accent = Rgb(0xF2F25A);
    styles[5].look.headwear = Headwear::HardHat;
    styles[5].look.hat = Rgb(0xFFD21F);
    styles[5].look.shoes = Rgb(0x6B4A33);
    styles[5].look.girth = 1.2f;
    styles[5].gait = {.cycle = 0.46f, .stride = 34.0f, .armSwing = 22.0f, .bob = 0.022f};

    // The one style with its own scale: 0.78 shrinks the whole model, while the look is described
    // in the same terms as a grown-up's.
    styles[6] = {"kid", Look(Rgb(0x2EC4B6), kLight, Rgb(0xE3B04B), Rgb(0x243B6B)), {}, 0.78f};
    styles[6].look.shorts = true;
    styles[6].look.headwear = Headwear::Cap;
    styles[6].look.hat = Rgb(0xEE4D47);
    styles[6].look.shoes = Rgb(0xEE4D47);
    styles[6].gait = {.cycle = 0.3f, .stride = 45.0f, .armSwing = 40.0f, .bob = 0.035f};

    styles[7] = {"student", Look(Rgb(0xF15BB5), kTan, Rgb(0xE3B04B), Rgb(0x5E6FD6)), {}};
    styles[7].look.outfit = Outfit::Dress;
    styles[7].look.hairStyle = Hair::Ponytail;
    styles[7].look.shoes = Rgb(0xFFFFFF);
    styles[7].look.girth = 0.9f;
    styles[7].gait = {.cycle = 0.36f, .stride = 36.0f, .armSwing = 28.0f, .bob = 0.03f};

    styles[8] = {"gentleman", Look(Rgb(0x2E2E36), kBrown, Rgb(0xC0C0C0), Rgb(0x2E2E36)), {}};
    styles[8].look.outfit = Outfit::Coat;
    styles[8].look.tie = true;
    styles[8].look.accent = Rgb(0xB8323C);
    styles[8].look.headwear = Headwear::TopHat;
    styles[8].look.hat = Rgb(0x1C1C22);
    styles[8].look.sunglasses = true;
    styles[8].gait = {.cycle = 0.5f, .stride = 30.0f, .armSwing = 10.0f, .bob = 0.015f};
    return styles;
}

const Style& At(int style) {
    // Initialising a function-local static is thread-safe in C++, so two threads asking first at
    // the same time still get one finished table.
    static const std::array<Style, PedestrianStyles::kStyles> styles = MakeStyles();
    const int count = PedestrianStyles::kStyles;
    // The remainder of a negative number is negative in C++, hence the added count and the second
    // remainder. With nine styles, -1 gives -1, then 8, the gentleman; 9 gives 0, then 9, then 0,
    // the office worker. The sum stays between 1 and 17, so it cannot overflow.
    return styles[static_cast<std::size_t>((style % count + count) % count)];
}

} // namespace

std::string_view PedestrianStyles::Name(int style) {
    return At(style).name;
}

// The reference points into the static table, so a caller may keep it for the rest of the run.
const PedestrianModels::PedestrianLook& PedestrianStyles::Look(int style) {
    return At(style).look;
}

PedestrianStyles::Gait PedestrianStyles::Walk(int style) {
    return At(style).gait;
}

float PedestrianStyles::Scale(int style) {
    return At(style).scale;
}
