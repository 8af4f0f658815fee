/*
 * Reads daily login calendars through DailyLoginLoader and checks the days and prizes that come
 * out, or the message when a table is refused. The fixture writes a text to its file and loads it
 * from there; the refusal test starts from the same good calendar and spoils one place at a time.
 * The shipped calendar is checked on its own.
 */
#include "game/content/DailyLoginLoader.h"

#include "tests/game/content/TableFileFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Seven days; day 3 gives two prizes, of which the card shows the first, and
// day 7 a skin.
constexpr const char* kGoodCalendar = R"({"days": [
  {"name": "Day 1", "prizes": [{"type": "COIN", "quantity": 100}]},
  {"name": "Day 2", "prizes": [{"type": "COIN", "quantity": 200}]},
  {"name": "Day 3", "prizes": [{"type": "TICKET", "quantity": 1}, {"type": "COIN", "quantity": 5}]},
  {"name": "Day 4", "prizes": [{"type": "COIN", "quantity": 300}]},
  {"name": "Day 5", "prizes": [{"type": "COIN", "quantity": 500}]},
  {"name": "Day 6", "prizes": [{"type": "TICKET", "quantity": 2}]},
  {"name": "Day 7", "prizes": [{"type": "SKIN", "quantity": 1}]}
]})";

class DailyLoginLoaderTest : public TableFileTest {
protected:
    DailyLoginLoaderTest() : TableFileTest("rr-login") {}

    // Replaces the contents of the fixture's one file, so a table has to be loaded before the next
    // text is written.
    ScriptableDailyLoginDatas Read(const std::string& text) const {
        Write(text);
        return DailyLoginLoader::Read(file);
    }
};

TEST_F(DailyLoginLoaderTest, TheDaysReadInOrderWithEveryPrize) {
    const ScriptableDailyLoginDatas table = Read(kGoodCalendar);
    // Asserted, since the lookups below reach up to index 6.
    ASSERT_EQ(table.Datas.size(), 7u);
    EXPECT_EQ(table.GetItem(0).Name, "Day 1");
    // Refers into table, which has to outlive it.
    const ScriptableDailyLoginData& third = table.GetItem(2);
    ASSERT_EQ(third.DailyPrize.size(), 2u);
    EXPECT_EQ(third.DailyPrize[0].Type, DailyLoginType::TICKET);
    EXPECT_EQ(third.DailyPrize[0].Quantity, 1);
    EXPECT_EQ(third.DailyPrize[1].Type, DailyLoginType::COIN);
    EXPECT_EQ(table.GetItem(6).DailyPrize[0].Type, DailyLoginType::SKIN);
    EXPECT_EQ(table.GetItem(6).DailyPrize[0].Quantity, 1);
}

TEST_F(DailyLoginLoaderTest, TheShippedTableFillsTheRow) {
    const ScriptableDailyLoginDatas table = DailyLoginLoader::Load();
    // A longer calendar is accepted; fewer than seven days would not fill the row.
    ASSERT_GE(table.Datas.size(), 7u);
    for (const ScriptableDailyLoginData& day : table.Datas) {
        EXPECT_FALSE(day.Name.empty());
    }
}

TEST_F(DailyLoginLoaderTest, BadTablesNameTheFileAndTheField) {
    ExpectRefusals(kGoodCalendar,
                   {
                       {"{\"days\": [", "{", ": (json): line 2, column 3: "},
                       {"\"days\"", "\"day\"", ": day: "},
                       {"  {\"name\": \"Day 7\", \"prizes\": [{\"type\": \"SKIN\", \"quantity\": 1}]}\n",
                        "  {}\n", ": days[6].name: "},
                       {", {\"type\": \"COIN\", \"quantity\": 5}", ", {\"type\": \"HEART\", \"quantity\": 5}",
                        ": days[2].prizes[1].type: "},
                       {", {\"type\": \"COIN\", \"quantity\": 5}", ", {\"type\": \"SKIN\", \"quantity\": 5}",
                        ": days[2].prizes[1].quantity: a skin card gives one skin"},
                       {"\"quantity\": 200", "\"quantity\": 0", ": days[1].prizes[0].quantity: "},
                       {"\"quantity\": 200", "\"quantity\": 100001", ": days[1].prizes[0].quantity: "},
                       {"\"quantity\": 200", "\"quantity\": 2.5", ": days[1].prizes[0].quantity: "},
                       {"[{\"type\": \"COIN\", \"quantity\": 300}]", "[]",
                        ": days[3].prizes: a day needs at least one prize"},
                       {"\"name\": \"Day 5\",", "\"name\": \"Day 5\", \"colour\": 1,", ": days[4].colour: "},
                       {",\n  {\"name\": \"Day 7\", \"prizes\": [{\"type\": \"SKIN\", \"quantity\": 1}]}", "",
                        ": days: the calendar shows 7 days, the table holds 6"},
                   },
                   [](const std::filesystem::path& table) { DailyLoginLoader::Read(table); });
}

} // namespace
