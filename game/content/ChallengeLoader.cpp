/*
 * Reads the challenge table from JSON and refuses it at the first entry that breaks a rule. Load
 * finds the shipped file and hands it to Read, which passes each object to ReadEntry and finally
 * checks that there are enough of them.
 */
#include "game/content/ChallengeLoader.h"

#include "game/content/AssetPaths.h"
#include "game/content/DataReader.h"
#include "game/core/GameManager.h"
#include "game/modes/ChallengeManager.h"

#include <string>

namespace {

ScriptableChallengeData ReadEntry(const DataReader& entry, int position) {
    entry.AllowOnly({"challengeNum", "time", "move", "cost", "coef", "unlockLevel"});
    ScriptableChallengeData data;
    data.challengeNum = entry.Int("challengeNum");
    if (data.challengeNum != position) {
        // The number picks the layout and the list row: it must be the position.
        entry.Fail("challengeNum", "is " + std::to_string(data.challengeNum) + ", the entry's position is " +
                                       std::to_string(position));
    }
    data.time = entry.Int("time", {1, ChallengeLoader::kMaxTime});
    data.move = entry.Int("move", {1, ChallengeLoader::kMaxMove});
    data.cost = entry.Int("cost", {0, ChallengeLoader::kMaxCost});
    data.coef = entry.Float("coef", {0.0f, ChallengeLoader::kMaxCoef});
    data.unlockLevel = entry.Int("unlockLevel", {0, GameManager::MAX_LEVEL});
    // Checked apart from the ranges, which start at 0 for both cost and coef: a cost of 5 with a
    // coef of 0.1 gives 0.5, truncated to 0, and is refused.
    if (data.Prize() < 1) {
        entry.Fail("coef", "the first-win prize, coef x cost truncated, must be at least 1 coin");
    }
    return data;
}

} // namespace

ScriptableChallengeDatas ChallengeLoader::Read(const std::filesystem::path& file) {
    const DataReader::Json document = DataReader::Load(file);
    const DataReader top(file.string(), "", document);
    top.AllowOnly({"challenges"});
    ScriptableChallengeDatas table;
    for (const DataReader& entry : top.Objects("challenges")) {
        // The size before the push is this entry's position, so numbering starts at 0.
        table.Datas.push_back(ReadEntry(entry, static_cast<int>(table.Datas.size())));
    }
    // Only too few entries are an error; a longer table passes.
    if (table.Datas.size() < static_cast<std::size_t>(ChallengeManager::MAX_CHALLENGE)) {
        top.Fail("challenges", "the list shows " + std::to_string(ChallengeManager::MAX_CHALLENGE) +
                                   " challenges, the table holds " + std::to_string(table.Datas.size()));
    }
    return table;
}

ScriptableChallengeDatas ChallengeLoader::Load() {
    return Read(AssetPaths::Resolve(kFile));
}
