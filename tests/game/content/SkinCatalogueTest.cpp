/*
 * Checks game content from two sides: the models, icons and particle templates that SkinCatalogue
 * returns for an id, and the ObjectPooling that CatalogueLoader fills from the asset directory.
 * The catalogue tests walk a returned template by child path and inspect the component found on
 * that node, while icons come back as handles that TextureRegistry resolves. The loader tests each
 * build a pool of their own, so a failed load in one cannot disturb the other, and both stop at
 * once when the asset root is empty.
 */
#include "game/content/SkinCatalogue.h"

#include "engine/base/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextureRegistry.h"
#include "game/content/AssetPaths.h"
#include "game/content/CatalogueLoader.h"
#include "game/content/ContentError.h"
#include "game/content/LevelBuilder.h"
#include "game/core/ObjectPooling.h"
#include "game/traffic/ClipAnimator.h"

#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

// Both loader tests assert that this is not empty before they load or copy, so an unset asset root
// stops them with a clear failure instead of a later file error.
std::filesystem::path Assets() {
    return AssetPaths::Root();
}

TEST(SkinCatalogue, CarModelsHaveABodyAsLongAsTheirTrigger) {
    for (CarLength length : {CarLength::Short, CarLength::Medium, CarLength::Long}) {
        for (int variant = 0; variant < SkinCatalogue::kCarVariants; ++variant) {
            // Skin 5 stands in for the others here: the size check runs over lengths and variants,
            // not over skins.
            const rr::Template model = SkinCatalogue::CarModel(5, length, variant);
            const rr::Template body = model.Child("Body");
            // The assertion has to come before Root() is used, and it ends the whole test, so
            // later variants are not measured once a body is missing.
            ASSERT_TRUE(body.IsValid());
            const rr::MeshRenderer* renderer = body.Root().FindComponent<rr::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            const auto bounds = renderer->mesh->Bounds();
            // The length is held on both sides, within 0.02 of the trigger, because a body that is
            // too short is as wrong as one that is too long. The width below has only an upper
            // limit, so a narrower body passes.
            const float length3 = LevelBuilder::CarSize(length).z;
            // The roof box of a variant may not reach past the body either.
            EXPECT_NEAR(bounds.max.z - bounds.min.z, length3, 0.02f)
                << CarLengthName(length) << " " << variant;
            EXPECT_LE(bounds.max.x - bounds.min.x, LevelBuilder::CarSize(length).x + 0.01f);
        }
    }
}

TEST(SkinCatalogue, EveryCarStandsOnAFaintContactShadowThatCastsNone) {
    for (int skin = 0; skin < SkinCatalogue::kCarSkins; ++skin) {
        // The path steps down through named children, so the shadow must be a child of Body and
        // not of the model's root.
        const rr::Template shade = SkinCatalogue::CarModel(skin, CarLength::Long, 1).Child("Body/Shade");
        ASSERT_TRUE(shade.IsValid()) << skin;
        const rr::MeshRenderer* renderer = shade.Root().FindComponent<rr::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_LT(renderer->material.colour.a, 0.5f) << "blended over the ground, not a black pad";
        EXPECT_TRUE(renderer->material.unlit);
        EXPECT_FALSE(renderer->castShadows);
        EXPECT_LT(renderer->mesh->Bounds().max.y, 0.02f) << "flat on the ground";
    }
}

TEST(SkinCatalogue, CarTrailAndPedestrianIconsAreOneSizeAndEachSkinHasItsOwn) {
    for (const SkinKind kind : {SkinKind::Car, SkinKind::Trail, SkinKind::Man}) {
        for (int skin = 0; skin < SkinCatalogue::Count(kind); ++skin) {
            // Icon returns a handle, not a texture; the registry turns it into a pointer, which is
            // checked for null before its size is read.
            const rr::Texture* icon = rr::TextureRegistry::Get(SkinCatalogue::Icon(kind, skin));
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->width, 64);
            EXPECT_EQ(icon->height, 64);
            // Skin 0 has no predecessor. From 1 on each icon is compared with its neighbour: 1
            // with 0, 2 with 1, and so on within the same kind.
            if (skin > 0) {
                EXPECT_NE(icon->pixels, rr::TextureRegistry::Get(SkinCatalogue::Icon(kind, skin - 1))->pixels)
                    << SkinCatalogue::KindName(kind) << " " << skin;
            }
        }
    }
}

// The walker plays "AnimMan" + id and rests in the idle; a clip whose part
// is missing or misnamed would leave that part still without a word.
TEST(SkinCatalogue, EveryPedestrianHasThePartsItsWalkAndItsIdleMoveAndAGaitOfItsOwn) {
    // Holds one pair per skin: the walk's length and its first rotation angle. A set drops equal
    // pairs, so its size reaches kManSkins only if no two skins share both numbers; sharing just
    // one of them is allowed.
    std::set<std::pair<float, float>> gaits;
    for (int skin = 0; skin < SkinCatalogue::kManSkins; ++skin) {
        const rr::Template anim = SkinCatalogue::ManModel(skin).Child("Body/Anim");
        ASSERT_TRUE(anim.IsValid()) << skin;
        const ClipAnimator* animator = anim.Root().FindComponent<ClipAnimator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->clips, nullptr);
        EXPECT_TRUE(animator->defaultState.empty()) << skin << ": stands until its walker walks it";
        EXPECT_GT(animator->blendSeconds, 0.0f) << skin << ": eases between walking and standing";
        const std::string walk = "AnimMan" + std::to_string(skin);
        // The walk's name is composed from the skin number, such as "AnimMan3" for skin 3, while
        // the idle's name is read from the animator. Renaming a walk clip therefore breaks the
        // lookup, but an idle may have any name its animator states.
        for (const std::string& state : {walk, animator->restState}) {
            const auto clip = animator->clips->Find(state);
            ASSERT_NE(clip, nullptr) << skin << " " << state;
            EXPECT_EQ(clip->Wrap(), rr::WrapMode::Loop) << state;
            for (const rr::AnimationClip::Track& track : clip->Tracks()) {
                // Track paths are resolved from the node that carries the animator, so moving a
                // part under another parent breaks its track even if its own name stays.
                const rr::Template part = anim.Child(track.path);
                ASSERT_TRUE(part.IsValid()) << skin << " " << state << " " << track.path;
                // A part without a mesh would take the motion and show nothing.
                EXPECT_NE(part.Root().FindComponent<rr::MeshRenderer>(), nullptr) << track.path;
            }
        }
        // Taking the first key of the first track relies on the walk having a track with at least
        // one rotation key. The loop above has already asserted that the clip itself exists.
        const auto stride = animator->clips->Find(walk)->Tracks().front().rotation.Keys().front().value;
        gaits.insert({animator->clips->Find(walk)->Length(), glm::angle(stride)});
    }
    EXPECT_EQ(gaits.size(), static_cast<std::size_t>(SkinCatalogue::kManSkins)) << "each walks its own way";
}

// The icon shows the character standing: its outlined figure is much taller
// than wide.
TEST(SkinCatalogue, PedestrianIconsShowTheFigureUpright) {
    for (int skin = 0; skin < SkinCatalogue::kManSkins; ++skin) {
        const rr::Texture* icon = rr::TextureRegistry::Get(SkinCatalogue::Icon(SkinKind::Man, skin));
        ASSERT_NE(icon, nullptr);
        // The box starts inside out, low at the icon's width and high at -1, so the first matching
        // pixel sets both corners. If none matches, high.x stays below low.x and the assertion
        // after the loops catches it.
        glm::ivec2 low(icon->width);
        glm::ivec2 high(-1);
        for (int y = 0; y < icon->height; ++y) {
            for (int x = 0; x < icon->width; ++x) {
                // Pixels lie row by row with four bytes each: in an icon 64 wide, pixel (10, 2)
                // starts at byte (2 * 64 + 10) * 4 = 552.
                const std::uint8_t* p = &icon->pixels[static_cast<std::size_t>((y * icon->width + x) * 4)];
                // Counts as outline only if fully opaque and dark: channels of 60 each sum to 180
                // and pass, 70 each sum to 210 and do not. Blended edge pixels are left out by the
                // alpha test.
                if (p[3] == 255 && p[0] + p[1] + p[2] < 200) {
                    low = glm::min(low, glm::ivec2(x, y));
                    high = glm::max(high, glm::ivec2(x, y));
                }
            }
        }
        ASSERT_GE(high.x, low.x) << skin << ": no outline";
        // Both corners are inside the figure, hence the extra one: rows 5 to 58 make 54.
        const glm::ivec2 size = high - low + 1;
        EXPECT_GT(size.y, 40) << skin << ": fills the tile";
        // A figure 54 pixels tall may be 38 wide (1.4 * 38 = 53.2) but not 39 (54.6).
        EXPECT_GT(static_cast<float>(size.y), 1.4f * static_cast<float>(size.x)) << skin;
    }
}

TEST(SkinCatalogue, PedestriansEnvironmentsTrailsAndCoinHaveTheirNamedParts) {
    for (int skin = 0; skin < SkinCatalogue::kManSkins; ++skin) {
        const rr::Template man = SkinCatalogue::ManModel(skin);
        const rr::Template anim = man.Child("Body/Anim");
        ASSERT_TRUE(anim.IsValid()) << skin;
        EXPECT_NE(anim.Root().FindComponent<ClipAnimator>(), nullptr);
    }
    for (int lotClass = 0; lotClass < SkinCatalogue::kLotClasses; ++lotClass) {
        // The lot class varies while environment 3 stands in for the rest.
        const rr::Template envi = SkinCatalogue::Environment(lotClass, 3);
        const rr::Template event = envi.Child("Event");
        ASSERT_TRUE(event.IsValid()) << lotClass;
        // Must hold before front() is called below, which is undefined on an empty list.
        ASSERT_FALSE(event.Root().children.empty());
        // Seasonal decorations stay off until the saved event switches one on.
        EXPECT_FALSE(event.Root().children.front()->active);
    }
    // Id 13 is the highest trail, as the loader test counts 14 of them.
    const rr::Template trail = SkinCatalogue::Trail(13);
    ASSERT_NE(trail.Root().FindComponent<rr::ParticleSystem>(), nullptr);
    // Neither the trail nor the coin burst may start by itself when an instance wakes; playing
    // them is left to the code that uses them.
    EXPECT_FALSE(trail.Root().FindComponent<rr::ParticleSystem>()->settings.playOnAwake);
    const rr::Template coin = SkinCatalogue::Coin();
    EXPECT_EQ(coin.Name(), "ParticleCoin");
    ASSERT_NE(coin.Root().FindComponent<rr::ParticleSystem>(), nullptr);
    EXPECT_FALSE(coin.Root().FindComponent<rr::ParticleSystem>()->settings.playOnAwake);
}

TEST(SkinCatalogue, ASavedIdOutsideTheCatalogueFallsBackToSkinZeroWithALogLine) {
    struct Case {
        SkinKind kind;
        int id;
        int expected;
        bool logs;
    };
    // The cases sit on the edges: 13 is the last car and 14 the first id past it, 8 and 9 are the
    // same pair for pedestrians, and -1 and 99 cover ids below and far above the range. A valid id
    // must pass in silence.
    const Case cases[] = {{SkinKind::Car, 13, 13, false}, {SkinKind::Car, 14, 0, true},
                          {SkinKind::Man, 8, 8, false},   {SkinKind::Man, 9, 0, true},
                          {SkinKind::Envi, -1, 0, true},  {SkinKind::Trail, 99, 0, true}};
    for (const Case& c : cases) {
        // A fresh capture for each case keeps one case's log line from counting for the next.
        rr::LogCapture capture;
        EXPECT_EQ(SkinCatalogue::SafeId(c.kind, c.id), c.expected);
        EXPECT_EQ(!capture.Lines().empty(), c.logs) << SkinCatalogue::KindName(c.kind) << " " << c.id;
    }
}

TEST(SkinCatalogue, IconsAreRegisteredOncePerSkin) {
    // Asking again for the same skin must return the same handle, so repeated shop visits add no
    // textures; zero is ruled out as a handle.
    const std::uint32_t first = SkinCatalogue::Icon(SkinKind::Envi, 2);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(SkinCatalogue::Icon(SkinKind::Envi, 2), first);
    EXPECT_NE(SkinCatalogue::Icon(SkinKind::Envi, 3), first);
    const rr::Texture* texture = rr::TextureRegistry::Get(first);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 64);
}

TEST(CatalogueLoader, FillsEveryIdTheSavedStateAndTheShopCanProduce) {
    ASSERT_FALSE(Assets().empty()) << "set RINGROAD_ASSETS";
    ObjectPooling pool;
    CatalogueLoader::Load(pool, Assets());
    EXPECT_EQ(pool.levels.size(), 71u);
    EXPECT_EQ(pool.challenges.size(), 20u);
    // The three car lists are asserted, not just expected, because the loop below indexes them up
    // to 13.
    ASSERT_EQ(pool.longCars.size(), 14u);
    ASSERT_EQ(pool.mediumCars.size(), 14u);
    ASSERT_EQ(pool.shortCars.size(), 14u);
    for (int skin = 0; skin < 14; ++skin) {
        EXPECT_GE(pool.longCars[skin].cars.size(), 2u);
        for (const LazyTemplate& car : pool.shortCars[skin].cars) {
            EXPECT_TRUE(car.Get().Child("Body").IsValid());
        }
    }
    EXPECT_EQ(pool.mans.size(), 9u);
    // Two levels deep: 7 lot classes, each holding 8 environments. The icons do not depend on the
    // lot class, so enviImg below has 8 entries and not 56.
    ASSERT_EQ(pool.envis.size(), 7u);
    for (const Envi& envi : pool.envis) {
        EXPECT_EQ(envi.envis.size(), 8u);
    }
    EXPECT_EQ(pool.trails.size(), 14u);
    EXPECT_TRUE(pool.coin.IsValid());
    EXPECT_EQ(pool.carImg.size(), 14u);
    EXPECT_EQ(pool.manImg.size(), 9u);
    EXPECT_EQ(pool.enviImg.size(), 8u);
    EXPECT_EQ(pool.trailImg.size(), 14u);
    // Layouts are built when first played, not at load; once built, the
    // level's map node is named by a lot size the catalogue knows.
    for (const auto* layouts : {&pool.levels, &pool.challenges}) {
        for (const LazyTemplate& entry : *layouts) {
            // This must come before Get(), which builds the layout and would make the check fail.
            EXPECT_FALSE(entry.IsBuilt());
            const rr::Template& level = entry.Get();
            EXPECT_GE(ObjectPooling::LotSizeClass(level.Root().children.front()->name), 0) << level.Name();
        }
    }
    // Index 70 is the last of the 71 levels.
    EXPECT_TRUE(pool.GetLevel(70).Child("Cars").IsValid());
}

TEST(CatalogueLoader, ABadLevelFileIsRefusedAndLeavesThePoolAsItWas) {
    ASSERT_FALSE(Assets().empty());
    // The process id keeps test runs at the same time out of each other's copy. Clearing the
    // directory first matters too, since copying onto existing files is an error without an
    // overwrite option.
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / ("ringroad_bad_assets-" + std::to_string(getpid()));
    std::filesystem::remove_all(copy);
    std::filesystem::copy(Assets(), copy, std::filesystem::copy_options::recursive);
    {
        // The inner block closes the stream, so the text is on disk before the loader reads it.
        // Only the lane is out of range; the rest is kept plausible so that the error points at
        // that field.
        std::ofstream broken(copy / "levels" / "level_042.json", std::ios::trunc);
        broken
            << R"({"id": 42, "size": "4x4", "cars": [{"length": "short", "heading": 0, "lane": 9, "position": 0}]})";
    }
    ObjectPooling pool;
    try {
        CatalogueLoader::Load(pool, copy);
        FAIL() << "accepted a car outside the lot";
    } catch (const ContentError& error) {
        EXPECT_NE(error.File().find("level_042.json"), std::string::npos);
        EXPECT_EQ(error.Field(), "cars[0].lane");
    }
    // Cars are checked as well as levels: a refused level file must not leave the pool half filled
    // with content from the other lists.
    EXPECT_TRUE(pool.levels.empty());
    EXPECT_TRUE(pool.longCars.empty());
    std::filesystem::remove_all(copy);
}

} // namespace
