/*
 * Turns a JSON file of bot profiles into the table a race draws its bots from, refusing the file
 * at the first entry that breaks a rule. Load resolves the shipped path and passes it to Read,
 * which hands the entries to ReadProfile in file order. The table built so far goes along with
 * each entry, so that names can be compared with those already accepted.
 */
#include "game/content/RushModeLoader.h"

#include "game/content/AssetPaths.h"
#include "game/content/DataReader.h"
#include "game/modes/RushModeManager.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::size_t kSteps = RushModeManager::MAX_LEVEL;

// before holds just the profiles ahead of this one in the file, so of two equal names the later
// entry is the one reported.
ScriptableRushModeData ReadProfile(const DataReader& entry, const ScriptableRushModeDatas& before) {
    entry.AllowOnly({"name", "levels"});
    ScriptableRushModeData data;
    data.name = entry.String("name");
    // size() counts bytes, so a letter that takes two bytes in UTF-8 uses up two of the ten.
    if (data.name.empty() || data.name.size() > RushModeLoader::kMaxName) {
        entry.Fail("name", "'" + data.name + "' must have 1 to " + std::to_string(RushModeLoader::kMaxName) +
                               " characters to fit under its runner");
    }
    if (data.name == RushModeManager::kPlayerName) {
        entry.Fail("name", "'" + data.name + "' is the player's runner");
    }
    const auto same = [&data](const ScriptableRushModeData& other) {
        return other.name == data.name;
    };
    if (std::any_of(before.Datas.begin(), before.Datas.end(), same)) {
        entry.Fail("name", "'" + data.name + "' is already the name of another bot");
    }
    data.levels = entry.Ints("levels", kSteps, {1, RushModeManager::MAX_LEVEL});
    // Starts at 1 because each step is compared with the one before it. Equal neighbours pass: 1,
    // 1, 2 is accepted, while 1, 3, 2 fails at step 2, counted from 0.
    for (std::size_t k = 1; k < data.levels.size(); ++k) {
        if (data.levels[k] < data.levels[k - 1]) {
            entry.Fail("levels", "step " + std::to_string(k) + " is " + std::to_string(data.levels[k]) +
                                     ", below the step before it: a bot never goes back");
        }
    }
    return data;
}

} // namespace

ScriptableRushModeDatas RushModeLoader::Read(const std::filesystem::path& file) {
    const DataReader::Json document = DataReader::Load(file);
    const DataReader top(file.string(), "", document);
    top.AllowOnly({"profiles"});
    ScriptableRushModeDatas table;
    for (const DataReader& entry : top.Objects("profiles")) {
        // ReadProfile returns before push_back changes the table, so an entry is never compared
        // with itself.
        table.Datas.push_back(ReadProfile(entry, table));
    }
    // Checked after the entries, so a faulty profile is reported ahead of a table that is too
    // short.
    if (table.Datas.size() < static_cast<std::size_t>(RushModeManager::kBots)) {
        top.Fail("profiles", "a race draws " + std::to_string(RushModeManager::kBots) +
                                 " different bots, the table holds " + std::to_string(table.Datas.size()));
    }
    return table;
}

ScriptableRushModeDatas RushModeLoader::Load() {
    return Read(AssetPaths::Resolve(kFile));
}
