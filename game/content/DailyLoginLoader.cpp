/*
 * Turns the login calendar's JSON into a ScriptableDailyLoginDatas. Load resolves the shipped path
 * and hands it to Read, which goes through the days and their prizes in file order, refusing
 * unknown keys at each level before it reads a value. The first problem throws, so no partly
 * filled table is returned.
 */
#include "game/content/DailyLoginLoader.h"

#include "game/content/AssetPaths.h"
#include "game/content/DataReader.h"
#include "game/meta/DailyLoginManager.h"

#include <string>

namespace {

DailyPrize ReadPrize(const DataReader& prize) {
    prize.AllowOnly({"type", "quantity"});
    // In the order of DailyLoginType.
    const auto type = static_cast<DailyLoginType>(prize.Choice("type", {"COIN", "TICKET", "SKIN"}));
    const int quantity = prize.Int("quantity", {1, DailyLoginLoader::kMaxQuantity});
    // Int has already held the quantity to 1 to kMaxQuantity; a skin narrows that to exactly 1.
    if (type == DailyLoginType::SKIN && quantity != 1) {
        prize.Fail("quantity", "a skin card gives one skin");
    }
    return {type, quantity};
}

ScriptableDailyLoginData ReadDay(const DataReader& day) {
    day.AllowOnly({"name", "prizes"});
    ScriptableDailyLoginData data;
    data.Name = day.String("name");
    for (const DataReader& prize : day.Objects("prizes")) {
        data.DailyPrize.push_back(ReadPrize(prize));
    }
    if (data.DailyPrize.empty()) {
        day.Fail("prizes", "a day needs at least one prize (its card shows the first)");
    }
    return data;
}

} // namespace

ScriptableDailyLoginDatas DailyLoginLoader::Read(const std::filesystem::path& file) {
    // The readers below point into this document, so it must outlive them.
    const DataReader::Json document = DataReader::Load(file);
    const DataReader top(file.string(), "", document);
    top.AllowOnly({"days"});
    ScriptableDailyLoginDatas table;
    for (const DataReader& day : top.Objects("days")) {
        table.Datas.push_back(ReadDay(day));
    }
    // Only too few days is an error; extra ones stay in the table.
    if (table.Datas.size() < static_cast<std::size_t>(DailyLoginManager::MAX_DAY)) {
        top.Fail("days", "the calendar shows " + std::to_string(DailyLoginManager::MAX_DAY) +
                             " days, the table holds " + std::to_string(table.Datas.size()));
    }
    return table;
}

ScriptableDailyLoginDatas DailyLoginLoader::Load() {
    return Read(AssetPaths::Resolve(kFile));
}
