/*
 * Checks that asset paths are resolved below the folder named by RINGROAD_ASSETS, which each test
 * sets through a scope guard.
 */
#include "game/content/AssetPaths.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Sets RINGROAD_ASSETS for one test and puts back what was there.
class AssetsVariable {
public:
    explicit AssetsVariable(const char* value) {
        // Copied into a string, because setenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv("RINGROAD_ASSETS")) {
            mOld = old;
        }
        setenv("RINGROAD_ASSETS", value, 1);
    }
    ~AssetsVariable() {
        // No saved value means the variable was not set before, so it is removed rather than given
        // a value.
        if (mOld) {
            setenv("RINGROAD_ASSETS", mOld->c_str(), 1);
        } else {
            unsetenv("RINGROAD_ASSETS");
        }
    }

private:
    std::optional<std::string> mOld;
};

TEST(AssetPaths, TheVariableMovesEveryFolderAtOnce) {
    // Named so that it lives to the end of the test; a temporary would restore the variable at
    // once.
    const AssetsVariable variable("/opt/ringroad/assets");
    EXPECT_EQ(AssetPaths::Root(), "/opt/ringroad/assets");
    EXPECT_EQ(AssetPaths::Resolve("levels/level_003.json"), "/opt/ringroad/assets/levels/level_003.json");
    EXPECT_EQ(AssetPaths::Resolve("data/tasks.json"), "/opt/ringroad/assets/data/tasks.json");
    EXPECT_EQ(AssetPaths::Resolve("config/services.json"), "/opt/ringroad/assets/config/services.json");
}

TEST(AssetPaths, WithoutTheVariableTheShippedAssetsAreFound) {
    const AssetsVariable variable("");
    EXPECT_TRUE(std::filesystem::is_regular_file(AssetPaths::Resolve("levels/level_000.json")));
}

} // namespace
