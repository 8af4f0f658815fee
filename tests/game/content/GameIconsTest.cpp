/*
 * Draws icons into quad batches and inspects the quads, with no window or screen capture. The
 * first two tests walk the icon enum by number and check the picture and the name of each kind.
 * The last one fills the shared list of text sprites, compares it with the icons it should hold,
 * and empties it again.
 */
#include "game/content/GameIcons.h"

#include "engine/render/FontAtlas.h"
#include "engine/ui/TextSprites.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// The enum is walked from 0 to this count, so NoSignal has to stay its last value; a kind added
// after it would go untested.
constexpr int kKinds = static_cast<int>(IconKind::NoSignal) + 1;

TEST(GameIconsTest, EveryIconDrawsItsPictureNotTheMissingGlyphFrame) {
    ASSERT_TRUE(rr::FontAtlas::Get(rr::FontFace::Icons).Loaded())
        << "install fonts-font-awesome (scripts/setup)";
    for (int i = 0; i < kKinds; ++i) {
        const auto kind = static_cast<IconKind>(i);
        SCOPED_TRACE(std::string(GameIcons::Name(kind)));
        rr::QuadBatch batch;
        GameIcons::Of(kind).Draw({{0, 0}, {64, 64}}, glm::vec4(1), batch);
        // These three are built from several coloured shapes, while the other kinds are a single
        // glyph quad from the icon font.
        const bool drawn = kind == IconKind::Coin || kind == IconKind::Ticket || kind == IconKind::Chest;
        if (drawn) {
            EXPECT_GE(batch.quads.size(), 4u) << "layered shapes";
        } else {
            ASSERT_EQ(batch.quads.size(), 1u);
            EXPECT_NE(batch.quads[0].texture, 0u) << "the icon font has no glyph for it";
        }
    }
}

TEST(GameIconsTest, NamesAreLowerCaseAndOnePerIcon) {
    std::set<std::string> names;
    for (int i = 0; i < kKinds; ++i) {
        const std::string name(GameIcons::Name(static_cast<IconKind>(i)));
        EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            << name;
        names.insert(name);
    }
    // The set drops duplicates, so two icons sharing a name would leave it one short of kKinds.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kKinds));
    EXPECT_EQ(GameIcons::Name(IconKind::Coin), "coin");
    EXPECT_EQ(GameIcons::Name(IconKind::Sound), "sound");
}

TEST(GameIconsTest, TextsGetTheCoinTicketAndHeartInThatOrder) {
    GameIcons::RegisterTextSprites();
    ASSERT_EQ(rr::TextSprites::Count(), 3u);
    const IconKind order[] = {IconKind::Coin, IconKind::Ticket, IconKind::Heart};
    for (std::size_t i = 0; i < 3; ++i) {
        rr::QuadBatch registered;
        rr::QuadBatch own;
        rr::TextSprites::Get(i).Draw({{0, 0}, {50, 50}}, glm::vec4(1), registered);
        GameIcons::Of(order[i]).Draw({{0, 0}, {50, 50}}, glm::vec4(1), own);
        // The loop below indexes both batches by the size of one, so a difference in length has to
        // stop the test here.
        ASSERT_EQ(registered.quads.size(), own.quads.size()) << i;
        for (std::size_t q = 0; q < own.quads.size(); ++q) {
            EXPECT_EQ(registered.quads[q].colour, own.quads[q].colour) << i;
            EXPECT_EQ(registered.quads[q].max, own.quads[q].max) << i;
        }
    }
    // The sprite list outlives this test; emptying it keeps the icons out of tests that run later
    // in the same process.
    rr::TextSprites::Set({});
}

} // namespace
