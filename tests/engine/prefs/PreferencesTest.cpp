/*
 * Checks that typed preferences behave alike over the in-memory store and the SQLite store. The
 * fixture opens the store named by the test parameter in a temporary folder and puts a Preferences
 * facade on top; tests write through the facade and read back through it, and look at the store's
 * key list to see what was really kept. Two further tests cover the shared instance, which is
 * installed by pointer and has to go away with its object or on a null install.
 */
#include "engine/prefs/Preferences.h"

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/engine/prefs/TempFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace rr {
namespace {

// The typed rules belong to the facade, but each store must keep them: the
// same suite runs over both.
struct StoreKind {
    const char* name;
    // Both kinds take a folder so that the fixture can open them alike; the memory store ignores
    // it.
    std::function<std::unique_ptr<PreferenceStore>(const std::filesystem::path& folder)> open;
};

const StoreKind kStoreKinds[] = {
    {"Memory",
     [](const std::filesystem::path&) {
         return std::make_unique<MemoryPreferenceStore>();
     }},
    {"Sqlite",
     [](const std::filesystem::path& folder) {
         return SqlitePreferenceStore::Open(folder / "prefs.db");
     }},
};

class PreferencesTest : public ::testing::TestWithParam<StoreKind> {
protected:
    // The order of these three members matters: the store opens inside the folder and the facade
    // refers to the store. They are destroyed in reverse, so the SQLite file is closed before the
    // folder object goes.
    test::TempFolder mFolder;
    std::unique_ptr<PreferenceStore> mStore = GetParam().open(mFolder.Path());
    Preferences mPrefs{*mStore};
};

// The generator puts the store's name in the test's name instead of an index, so a failure shows
// which store broke. The names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Stores, PreferencesTest, ::testing::ValuesIn(kStoreKinds),
                         [](const ::testing::TestParamInfo<StoreKind>& info) { return info.param.name; });

// None of the cases below sets these values, so a read that returns one of them can only be a
// miss.
constexpr int32_t kIntDefault = -1;
constexpr float kFloatDefault = -1.5f;
const char* const kStringDefault = "default";

struct Reads {
    int32_t asInt;
    float asFloat;
    std::string asString;
};

// Reads one key as all three types, since a value must be visible as its own type and as a miss
// through the other two.
Reads ReadAll(const Preferences& prefs, std::string_view key) {
    return {prefs.GetInt(key, kIntDefault), prefs.GetFloat(key, kFloatDefault),
            prefs.GetString(key, kStringDefault)};
}

// Without an explicit default the misses read as 0, 0.0f and an empty string; with one, the
// caller's value comes back.
TEST_P(PreferencesTest, MissingKeysReadAsTheDefault) {
    EXPECT_FALSE(mPrefs.HasKey("absent"));
    EXPECT_EQ(mPrefs.GetInt("absent"), 0);
    EXPECT_EQ(mPrefs.GetFloat("absent"), 0.0f);
    EXPECT_EQ(mPrefs.GetString("absent"), "");
    EXPECT_EQ(mPrefs.GetInt("absent", 7), 7);
    EXPECT_EQ(mPrefs.GetFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(mPrefs.GetString("absent", "x"), "x");
}

// Each case writes key k once or twice and states what the three getters must then return. After 3
// and then "three", for example, GetInt gives -1, GetFloat gives -1.5 and GetString gives "three":
// the earlier int is gone and nothing is converted.
TEST_P(PreferencesTest, AKeyReadsBackOnlyAsTheTypeLastSet) {
    struct Case {
        const char* name;
        std::function<void(Preferences&)> set;
        Reads expected;
    };
    const Case cases[] = {
        {"int", [](Preferences& p) { p.SetInt("k", 42); }, {42, kFloatDefault, kStringDefault}},
        {"zero int is a value, not a miss",
         [](Preferences& p) { p.SetInt("k", 0); },
         {0, kFloatDefault, kStringDefault}},
        {"float", [](Preferences& p) { p.SetFloat("k", 0.5f); }, {kIntDefault, 0.5f, kStringDefault}},
        {"numeric string is not parsed",
         [](Preferences& p) { p.SetString("k", "7"); },
         {kIntDefault, kFloatDefault, "7"}},
        {"empty string is a value",
         [](Preferences& p) { p.SetString("k", ""); },
         {kIntDefault, kFloatDefault, ""}},
        {"int then string",
         [](Preferences& p) {
             p.SetInt("k", 3);
             p.SetString("k", "three");
         },
         {kIntDefault, kFloatDefault, "three"}},
        {"string then float",
         [](Preferences& p) {
             p.SetString("k", "x");
             p.SetFloat("k", 1.0f);
         },
         {kIntDefault, 1.0f, kStringDefault}},
        {"float then int with the same number",
         [](Preferences& p) {
             p.SetFloat("k", 1.0f);
             p.SetInt("k", 1);
         },
         {1, kFloatDefault, kStringDefault}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so each must begin without the key left by the one before.
        mPrefs.DeleteAll();
        c.set(mPrefs);
        const Reads reads = ReadAll(mPrefs, "k");
        EXPECT_EQ(reads.asInt, c.expected.asInt);
        EXPECT_EQ(reads.asFloat, c.expected.asFloat);
        EXPECT_EQ(reads.asString, c.expected.asString);
        EXPECT_TRUE(mPrefs.HasKey("k"));
        // One entry, even after a change of type: the new value replaces the old one instead of
        // standing beside it.
        EXPECT_EQ(mStore->Keys(), std::vector<std::string>{"k"});
    }
}

TEST_P(PreferencesTest, DeleteKeyRemovesOnlyThatKey) {
    mPrefs.SetInt("level", 4);
    mPrefs.SetString("skin", "red");
    mPrefs.DeleteKey("level");
    // Deleting a key that was never set must do nothing, and above all must not disturb "skin".
    mPrefs.DeleteKey("never-set");

    EXPECT_FALSE(mPrefs.HasKey("level"));
    EXPECT_EQ(mPrefs.GetInt("level", kIntDefault), kIntDefault);
    EXPECT_EQ(mPrefs.GetString("skin"), "red");
    EXPECT_EQ(mStore->Keys(), std::vector<std::string>{"skin"});
}

TEST_P(PreferencesTest, DeleteAllEmptiesTheStoreAndItStaysUsable) {
    mPrefs.SetInt("level", 4);
    mPrefs.SetFloat("volume", 0.25f);
    mPrefs.SetString("skin", "red");
    mPrefs.DeleteAll();

    EXPECT_TRUE(mStore->Keys().empty());
    EXPECT_FALSE(mPrefs.HasKey("skin"));

    // Writing after the wipe shows that the store itself is still there and that "skin" and
    // "volume" do not come back.
    mPrefs.SetInt("level", 5);
    EXPECT_EQ(mPrefs.GetInt("level"), 5);
    EXPECT_EQ(mStore->Keys(), std::vector<std::string>{"level"});
}

// Keys are data, so quotes, SQL text, line breaks, non-Latin text and the empty string must all
// work as names.
TEST_P(PreferencesTest, KeysAreAnyUtf8Text) {
    const std::vector<std::string> keys = {
        "", "with space", "it's \"quoted\"", "日本語のキー", "🚗", "'); DROP TABLE prefs; --", "a\nb",
    };
    // All the keys are written before any is read, with values 100 to 106, so two keys that were
    // taken for the same one would show up as a wrong number.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        mPrefs.SetInt(keys[i], static_cast<int32_t>(i) + 100);
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(mPrefs.GetInt(keys[i]), static_cast<int32_t>(i) + 100) << "key '" << keys[i] << "'";
    }
    EXPECT_EQ(mStore->Keys().size(), keys.size());
}

TEST_P(PreferencesTest, SaveKeepsEveryValue) {
    mPrefs.SetInt("level", 9);
    // Only shows that saving leaves the value readable in the same run; the SQLite store's own
    // tests cover reopening.
    mPrefs.Save();
    EXPECT_EQ(mPrefs.GetInt("level"), 9);
}

// The inner scope ends the life of prefs while it is installed. Its destructor has to uninstall
// it, or Shared would return a dangling reference.
TEST(PreferencesSharedTest, SharedIsTheInstalledInstanceUntilItGoes) {
    MemoryPreferenceStore store;
    {
        Preferences prefs(store);
        Preferences::Install(&prefs);
        // Addresses are compared because Shared must hand out the installed object and not a copy;
        // the writes below then show through both names.
        EXPECT_EQ(&Preferences::Shared(), &prefs);
        Preferences::Shared().SetInt("coins", 10);
        EXPECT_EQ(prefs.GetInt("coins"), 10);
    }
#ifndef NDEBUG
    // The death test runs the call in a child process and wants a message that mentions
    // Preferences::Install, so a caller learns what was forgotten.
    EXPECT_DEATH(Preferences::Shared(), "Preferences::Install");
#endif
}

TEST(PreferencesSharedTest, InstallingNullUninstalls) {
    MemoryPreferenceStore store;
    Preferences prefs(store);
    Preferences::Install(&prefs);
    // prefs is still alive here, so it is the null install and not the destructor that makes
    // Shared fail.
    Preferences::Install(nullptr);
#ifndef NDEBUG
    EXPECT_DEATH(Preferences::Shared(), "Preferences::Install");
#endif
}

} // namespace
} // namespace rr
