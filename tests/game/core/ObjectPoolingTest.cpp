/*
 * Checks the catalogue lookups of ObjectPooling by the names of the templates they return. The
 * fixture fills the component with ready templates whose names spell out their place, so a wrong
 * lot, skin or variant shows in a string comparison. Requests that miss are also checked through
 * captured log lines. The last two tests swap in entries built on demand and count the builds,
 * which shows when a lookup keeps, drops or rebuilds a model.
 */
#include "game/core/ObjectPooling.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Scene.h"
#include "game/core/LotSize.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace {

rr::Template Named(const std::string& name) {
    return rr::Template(rr::TemplateNode(name));
}

// An entry built on demand that counts its builds by name.
LazyTemplate Counted(std::map<std::string, int>& builds, const std::string& name) {
    // The name is copied into the builder but the map is held by reference, so the map has to be
    // alive whenever the entry is built.
    return LazyTemplate(LazyTemplate::Builder([&builds, name] {
        ++builds[name];
        return Named(name);
    }));
}

class ObjectPoolingTest : public ::testing::Test {
protected:
    ObjectPoolingTest() {
        pool = &scene.CreateGameObject("Pool").AddComponent<ObjectPooling>();
        for (const LotSize& lot : kLotSizes) {
            Envi envi;
            // Ids 0 to 2 exist for each lot, and the entries follow the order of kLotSizes, so
            // envis[1] belongs to kLotSizes[1].
            for (int skin = 0; skin < 3; ++skin) {
                envi.envis.push_back(Named(std::string(lot.name) + "/" + std::to_string(skin)));
            }
            pool->envis.push_back(std::move(envi));
        }
        for (int skin = 0; skin < 2; ++skin) {
            LongCar record;
            for (int variant = 0; variant < 3; ++variant) {
                record.cars.push_back(Named("long " + std::to_string(skin) + "." + std::to_string(variant)));
            }
            pool->longCars.push_back(std::move(record));
        }
        // Trails, man images and challenges get no entries here: MissingContentIsLoggedNotRead
        // needs those lists empty.
        pool->mans = {Named("man 0"), Named("man 1")};
        pool->carImg = {11u, 12u};
        pool->levels = {Named("level 0")};
    }

    rr::Scene scene;
    ObjectPooling* pool = nullptr;
};

TEST_F(ObjectPoolingTest, EnviLooksTheLotUpByItsExactName) {
    EXPECT_EQ(ObjectPooling::instance, pool);
    EXPECT_EQ(pool->GetEnvi("15x25", 2).Name(), "15x25/2");
    EXPECT_EQ(pool->GetEnvi("3x3", 0).Name(), "3x3/0");
    // Other case, a trailing space, an empty name and a size without an entry each have to give an
    // invalid template, not the nearest lot.
    for (const char* wrong : {"15X25", "3x3 ", "", "6x6"}) {
        EXPECT_FALSE(pool->GetEnvi(wrong, 0).IsValid()) << '"' << wrong << '"';
    }
}

TEST_F(ObjectPoolingTest, CarVariantsAreDrawnPerCall) {
    // The fixed seed makes the draws repeat from run to run. With three equally likely variants,
    // 60 calls would miss a given one with a chance of about 3 in 100 billion.
    rr::Random::InitState(7);
    std::set<std::string> seen;
    for (int call = 0; call < 60; ++call) {
        seen.insert(pool->GetLongCar(1).Name());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"long 1.0", "long 1.1", "long 1.2"}));
}

TEST_F(ObjectPoolingTest, SkinIdOutsideTheCatalogueFallsBackToSkinZeroWithALogLine) {
    rr::LogCapture log;
    EXPECT_EQ(pool->GetMan(9).Name(), "man 0");
    EXPECT_EQ(pool->GetImgCar(-1), 11u);
    // The variant is drawn, so only the prefix is fixed; rfind from position 0 matches at the
    // start of the name or not at all.
    EXPECT_EQ(pool->GetLongCar(14).Name().rfind("long 0.", 0), 0u);
    EXPECT_EQ(pool->GetEnvi("4x4", 8).Name(), "4x4/0");
    EXPECT_TRUE(log.Contains("man skin 9"));
    EXPECT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(pool->GetMan(1).Name(), "man 1");
    EXPECT_EQ(log.Lines().size(), 4u) << "an id inside the catalogue logs nothing";
}

TEST_F(ObjectPoolingTest, MissingContentIsLoggedNotRead) {
    rr::LogCapture log;
    EXPECT_FALSE(pool->GetTrail(0).IsValid()) << "no trails at all";
    EXPECT_EQ(pool->GetImgMan(0), 0u);
    // A level number past the end gives an invalid template; it does not fall back to level 0 the
    // way a skin id falls back to skin 0.
    EXPECT_FALSE(pool->GetLevel(1).IsValid());
    EXPECT_FALSE(pool->GetChallenge(0).IsValid());
    EXPECT_TRUE(pool->GetLevel(0).IsValid());
    EXPECT_EQ(log.Lines().size(), 4u);
    EXPECT_TRUE(log.Contains("no level 1"));
}

// Environments are built on the first request, kept while they are the one
// asked for, and let go of once another is: a shown lot holds one scenery.
TEST_F(ObjectPoolingTest, EnviIsBuiltWhenAskedForAndReleasedWhenAnotherIs) {
    std::map<std::string, int> builds;
    pool->envis[0].envis = {Counted(builds, "a"), Counted(builds, "b")};
    EXPECT_TRUE(builds.empty());

    EXPECT_EQ(pool->GetEnvi(kLotSizes[0].name, 0).Name(), "a");
    EXPECT_EQ(pool->GetEnvi(kLotSizes[0].name, 0).Name(), "a");
    EXPECT_EQ(builds, (std::map<std::string, int>{{"a", 1}}));

    const rr::Template b = pool->GetEnvi(kLotSizes[0].name, 1);
    EXPECT_FALSE(pool->envis[0].envis[0].IsBuilt());
    EXPECT_TRUE(pool->envis[0].envis[1].IsBuilt());
    // The request for b released a, so this one builds a for the second time and releases b, whose
    // copy in the test is read further down.
    EXPECT_EQ(pool->GetEnvi(kLotSizes[0].name, 0).Name(), "a");
    EXPECT_EQ(builds, (std::map<std::string, int>{{"a", 2}, {"b", 1}}));
    // A template handed out outlives its release; ready entries are never released.
    EXPECT_EQ(b.Name(), "b");
    EXPECT_EQ(pool->GetEnvi(kLotSizes[1].name, 2).Name(), std::string(kLotSizes[1].name) + "/2");
    EXPECT_TRUE(pool->envis[1].envis[0].IsBuilt());
}

// Every car on the lot wears one skin: asking for a car lets go of every
// other skin's models in all three lengths, so a player who wins skin after
// skin holds one skin's models, not all of them; a skin asked for again is
// built again, and an id outside the catalogue keeps skin 0 without
// rebuilding it on every call.
TEST_F(ObjectPoolingTest, OnlyTheCarSkinAskedForKeepsItsModelsBuilt) {
    std::map<std::string, int> builds;
    pool->longCars.assign(3, {});
    pool->mediumCars.assign(3, {});
    pool->shortCars.assign(3, {});
    for (int skin = 0; skin < 3; ++skin) {
        const std::string id = " " + std::to_string(skin);
        // One variant per skin leaves nothing to the random draw, so the expected names are exact.
        pool->longCars[skin].cars = {Counted(builds, "long" + id)};
        pool->mediumCars[skin].cars = {Counted(builds, "medium" + id)};
        pool->shortCars[skin].cars = {Counted(builds, "short" + id)};
    }
    const auto builtModels = [this] {
        int built = 0;
        const auto count = [&built](const auto& list) {
            for (const auto& record : list) {
                for (const LazyTemplate& car : record.cars) {
                    built += car.IsBuilt() ? 1 : 0;
                }
            }
        };
        count(pool->longCars);
        count(pool->mediumCars);
        count(pool->shortCars);
        return built;
    };
    using Get = rr::Template (ObjectPooling::*)(int) const;
    // The first two requests leave two models of skin 0 built; short 1 drops both and leaves one.
    // Id 7 has no record and resolves to skin 0, so it drops long 2 and builds medium 0, which the
    // repeat then finds built.
    const struct {
        Get get;
        int skin;
        const char* car;
        int builtAfter;
    } asks[] = {
        {&ObjectPooling::GetLongCar, 0, "long 0", 1},     {&ObjectPooling::GetMediumCar, 0, "medium 0", 2},
        {&ObjectPooling::GetShortCar, 1, "short 1", 1},   {&ObjectPooling::GetLongCar, 1, "long 1", 2},
        {&ObjectPooling::GetLongCar, 2, "long 2", 1},     {&ObjectPooling::GetMediumCar, 7, "medium 0", 1},
        {&ObjectPooling::GetMediumCar, 7, "medium 0", 1}, {&ObjectPooling::GetShortCar, 1, "short 1", 1},
    };
    rr::LogCapture log;
    for (const auto& ask : asks) {
        EXPECT_EQ((pool->*ask.get)(ask.skin).Name(), ask.car) << "skin " << ask.skin;
        EXPECT_EQ(builtModels(), ask.builtAfter) << "after " << ask.car << " of skin " << ask.skin;
    }
    // medium 0 is built by the second and sixth requests and short 1 by the third and last; the
    // seventh adds no build.
    EXPECT_EQ(builds, (std::map<std::string, int>{
                          {"long 0", 1}, {"long 1", 1}, {"long 2", 1}, {"medium 0", 2}, {"short 1", 2}}));
}

} // namespace
