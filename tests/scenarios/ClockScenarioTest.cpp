// Every wall-clock timer of the game with the clock moved under it, back and
// forward by hours and days, as a player changing the phone's date does: one
// table of (timer, move) and what the timer must do, read back through the
// protocol. Whatever the move, no answer may carry a count-down label that is
// negative or out of its form.
#include "tests/scenarios/GameRun.h"

#include <cmath>
#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace {

// Every timer starts at noon of this day; its stamps are taken then.
const std::string kNoon = "clock-set 2026-03-10T12:00:00\n";

// A saved time left to the millisecond: a day's seconds are floats.
nlohmann::json Milliseconds(const nlohmann::json& seconds) {
    return std::round(seconds.get<double>() * 1000.0) / 1000.0;
}

// A timer under test: the script that starts it at noon, the script that
// lets it step after the move and ends with its query, and the fields of
// that query's answer the table looks at.
struct Timer {
    std::string start;
    std::string show;
    nlohmann::json (*view)(const nlohmann::json& answer);
};

// The challenge screen's display with one heart spent at noon.
const Timer kHearts{
    kNoon + OpenFromModeDialog("btnChallenge") + "hearts spend challenge\nadvance 1.1\n",
    "advance 0.1\nadvance 0.1\nhearts\n", [](const nlohmann::json& a) -> nlohmann::json {
        return {{"heart", a["heart"]}, {"timeLeft", a["timeLeft"]}, {"timer", a["challenge"]["timer"]}};
    }};

// Day 1 claimed at noon; the calendar is judged at the next start.
const Timer kLogin{"network on\n" + kNoon +
                       "loading-skip\nclick Canvas/dialogLogin/Panel/btnClaim\nadvance 2.1\n",
                   "scene-reload\nloading-skip\nlogin\n", [](const nlohmann::json& a) -> nlohmann::json {
                       int today = 0;
                       for (std::size_t i = 0; i < a["cards"].size(); ++i) {
                           today = a["cards"][i]["today"] == true ? static_cast<int>(i) + 1 : today;
                       }
                       return {{"open", a["open"]},
                               {"day", a["day"]},
                               {"today", today},
                               {"timeLeft", Milliseconds(a["timeLeft"])},
                               {"timer", a["timer"]}};
                   }};

// The daily board's first day started at noon, with the shop's three ad
// unlocks of the day used.
const Timer kDaily{
    "network on\n" + kNoon +
        "loading-skip\nlogin close\ndaily open\nadvance 0.2\ndaily close\nprefs-set ADS_SHOP int 3\n",
    "daily open\nadvance 0.2\ndaily\n", [](const nlohmann::json& a) -> nlohmann::json {
        return {{"totalDay", a["totalDay"]},
                {"timeLeft", Milliseconds(a["timeLeft"])},
                {"timer", a["timer"]},
                {"adsShop", a["adsShop"]}};
    }};

// The same, judged by the shop, without and then with the daily board seen.
const Timer kShop{kDaily.start,
                  "shop open car\nshop close\ndaily open\nadvance 0.2\ndaily close\nshop open car\n",
                  [](const nlohmann::json& a) -> nlohmann::json {
                      return {{"cannotAds", a["cannotAds"]}, {"adsShop", a["adsShop"]}};
                  }};

// Row 0 of the task board completed on the win screen at noon: its 15-minute
// wait runs while the screen shows it.
const Timer kTaskWait{kNoon + "prefs-set TASK0 int 2\n"
                              "prefs-set REQUIREMENTFREE_CARS int 20\n"
                              "prefs-set PROGRESSFREE_CARS int 19\n"
                              "network on\nloading-skip\nlogin close\n"
                              "drag Level/Cars/0 0 2\nadvance 4\nadvance 2.5\n",
                      "advance 0.1\nadvance 0.1\ntasks\n", [](const nlohmann::json& a) -> nlohmann::json {
                          const nlohmann::json& row = a["rows"][0];
                          return {{"waiting", row["waiting"]},
                                  {"drawn", row["type"] != "NONE"},
                                  {"timer", row["waiting"] == true ? row["timer"] : nlohmann::json("")}};
                      }};

// The task panel's first slot completed at noon: its wait shares the board's
// timer; the panel draws the slot's next task when it is refreshed.
const Timer kPanelWait{kNoon + "prefs-set TASK_0 int 4\n"
                               "prefs-set REQ_0 int 2\n"
                               "prefs-set PROG_0 int 1\n"
                               "network on\nloading-skip\nlogin close\n"
                               "taskpanel open\ntaskpanel count LEVEL 1\nadvance 0.2\n",
                       "advance 0.2\ntaskpanel open\nadvance 0.2\ntaskpanel\n",
                       [](const nlohmann::json& a) -> nlohmann::json {
                           const nlohmann::json& slot = a["slots"][0];
                           return {{"waiting", slot["waiting"]},
                                   {"drawn", slot["type"] != "NONE"},
                                   {"timer", slot["waiting"] == true ? slot["timer"] : nlohmann::json("")}};
                       }};

// An interstitial loaded at noon, which starts the 30 s spacing; after the
// move, two opportunities 40 s apart (the win screen's claim, whose ad comes
// after the coins and is over 8 s later, and the replay).
const Timer kInterstitial{kNoon +
                              "network on\nloading-skip\nlogin close\ndrag Level/Cars/0 0 2\nadvance 10\n",
                          "clock-advance 40\n"
                          "click Canvas/dialogWin/Panel/btnAddCoin\n"
                          "advance 8\n"
                          "clock-advance 40\n"
                          "click Canvas/groupBtn/btnReplay\n"
                          "advance 2\n"
                          "ads\n",
                          [](const nlohmann::json& a) -> nlohmann::json {
                              return {{"showing", a["showing"]}};
                          }};

// An app-open ad loaded at noon; the player leaves and comes back after the
// move.
const Timer kAppOpen{kNoon + "advance 1\n", "ads away\nadvance 0.1\nads\n",
                     [](const nlohmann::json& a) -> nlohmann::json {
                         return {{"shows", a["appOpen"]["shows"]}, {"loads", a["appOpen"]["loads"]}};
                     }};

const std::string kBackThreeDays = "clock-advance -259200\n";
const std::string kBackHour = "clock-advance -3600\n";
const std::string kForwardHour = "clock-advance 3600\n";
const std::string kForwardDay = "clock-advance 86400\n";
const std::string kForwardFortyDays = "clock-advance 3456000\n";
// A day period's stamp is the midnight that began it.
const std::string kBeforeMidnightStamp = "clock-set 2026-03-09T23:59:00\n";
// The other timers stamp the moment they started.
const std::string kBeforeStamp = "clock-advance -10\n";
const std::string kBackDay = "clock-advance -86400\n";
// The last milliseconds of the day, where a day's seconds run finer than a
// float's steps.
const std::string kLastMilliseconds = "clock-set 2026-03-10T23:59:59\nclock-advance 0.998\n";

// The clock's last instant, which a move beyond it stays at.
const std::string kEndOfTime = "clock-set 9999-12-31T23:59:59\nclock-advance 1\n";

struct ClockRow {
    const char* name;
    const Timer* timer;
    // The move, and what the timer does between a forward and a back move.
    std::string move;
    nlohmann::json expected;
};

void PrintTo(const ClockRow& row, std::ostream* out) {
    *out << row.name;
}

// Whether a count-down label keeps its form: "hh:mm:ss" of at most 99 hours,
// never negative (the hearts' minutes are total minutes), "Full" or empty.
bool InForm(const std::string& label) {
    static const std::regex form("[0-9]{2}:[0-9]{2,4}:[0-5][0-9]|Full|");
    return std::regex_match(label, form);
}

// Every "timer" label anywhere in an answer.
void CheckLabels(const nlohmann::json& value, const std::string& where) {
    if (value.is_object()) {
        for (const auto& [key, item] : value.items()) {
            if (key == "timer" && item.is_string()) {
                EXPECT_TRUE(InForm(item.get<std::string>())) << where << ": '" << item << "'";
            }
            CheckLabels(item, where);
        }
    } else if (value.is_array()) {
        for (const nlohmann::json& item : value) {
            CheckLabels(item, where);
        }
    }
}

class ClockMoveTest : public ::testing::TestWithParam<ClockRow> {};

TEST_P(ClockMoveTest, TheTimerBehavesAndEveryLabelKeepsItsForm) {
    const ClockRow& row = GetParam();
    const auto dir = TempDir(std::string("clock-") + row.name);
    const GameRun run = RunGame(dir, row.timer->start + row.move + row.timer->show);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_FALSE(run.answers.empty());
    for (std::size_t i = 0; i < run.answers.size(); ++i) {
        EXPECT_EQ(run.answers[i]["ok"], true) << "answer " << i << ": " << run.answers[i].dump();
        CheckLabels(run.answers[i], "answer " + std::to_string(i));
    }
    EXPECT_EQ(row.timer->view(run.answers.back()), row.expected);
    std::filesystem::remove_all(dir);
}

using nlohmann::json;

// Hearts: a period runs from its stamp whatever the clock says, so a clock set
// back lengthens it (its minutes are total minutes) and gives nothing, and a
// clock moved on by any amount gives one heart.
// The login calendar and the daily board: a day period ends at the first local
// midnight after its stamp; set back, it waits for the clock to get there
// again; moved on, it ends once, however many days went by, and the calendar
// offers the next card of the row.
// The shop's ad unlocks come back with the daily board's day, not with the
// clock alone.
// The task board's and the task panel's waits: a clock set back restarts
// them, never lengthens them.
// The interstitials' spacing: a clock set back restarts it, so the ads come
// back within a spacing, not when the clock has caught up.
// The app-open ad: valid for less than 4 hours after its load by the clock; an
// expired one is not shown and not replaced.
INSTANTIATE_TEST_SUITE_P(
    Moves, ClockMoveTest,
    ::testing::Values(
        ClockRow{"heartsBackThreeDays", &kHearts, kBackThreeDays,
                 json{{"heart", 4}, {"timeLeft", 260100.0}, {"timer", "72:4335:00"}}},
        ClockRow{"heartsBackHour", &kHearts, kBackHour,
                 json{{"heart", 4}, {"timeLeft", 4500.0}, {"timer", "01:75:00"}}},
        ClockRow{"heartsForwardHour", &kHearts, kForwardHour,
                 json{{"heart", 5}, {"timeLeft", 900.0}, {"timer", "Full"}}},
        ClockRow{"heartsForwardDay", &kHearts, kForwardDay,
                 json{{"heart", 5}, {"timeLeft", 900.0}, {"timer", "Full"}}},
        ClockRow{"heartsForwardFortyDays", &kHearts, kForwardFortyDays,
                 json{{"heart", 5}, {"timeLeft", 900.0}, {"timer", "Full"}}},
        ClockRow{"heartsBeforeStamp", &kHearts, kBeforeStamp,
                 json{{"heart", 4}, {"timeLeft", 910.0}, {"timer", "00:15:10"}}},
        ClockRow{"heartsForwardThenBack", &kHearts, kForwardDay + kHearts.show + kBackDay,
                 json{{"heart", 5}, {"timeLeft", 87300.0}, {"timer", "Full"}}},

        ClockRow{
            "loginBackThreeDays", &kLogin, kBackThreeDays,
            json{{"open", false}, {"day", 2}, {"today", 0}, {"timeLeft", 302400.0}, {"timer", "84:00:00"}}},
        ClockRow{
            "loginBackHour", &kLogin, kBackHour,
            json{{"open", false}, {"day", 2}, {"today", 0}, {"timeLeft", 46800.0}, {"timer", "13:00:00"}}},
        ClockRow{
            "loginForwardHour", &kLogin, kForwardHour,
            json{{"open", false}, {"day", 2}, {"today", 0}, {"timeLeft", 39600.0}, {"timer", "11:00:00"}}},
        ClockRow{
            "loginForwardDay", &kLogin, kForwardDay,
            json{{"open", true}, {"day", 2}, {"today", 2}, {"timeLeft", -43200.0}, {"timer", "00:00:00"}}},
        ClockRow{
            "loginForwardFortyDays", &kLogin, kForwardFortyDays,
            json{{"open", true}, {"day", 2}, {"today", 2}, {"timeLeft", -3412800.0}, {"timer", "00:00:00"}}},
        ClockRow{
            "loginBeforeStamp", &kLogin, kBeforeMidnightStamp,
            json{{"open", false}, {"day", 2}, {"today", 0}, {"timeLeft", 86460.0}, {"timer", "24:01:00"}}},
        ClockRow{
            "loginForwardThenBack", &kLogin,
            kForwardDay + kLogin.show + "click Canvas/dialogLogin/Panel/btnClaim\nadvance 2.1\n" + kBackDay,
            json{{"open", false}, {"day", 3}, {"today", 0}, {"timeLeft", 129600.0}, {"timer", "36:00:00"}}},
        ClockRow{"loginLastMilliseconds", &kLogin, kLastMilliseconds,
                 json{{"open", false}, {"day", 2}, {"today", 0}, {"timeLeft", 0.002}, {"timer", "00:00:00"}}},

        ClockRow{"dailyBackThreeDays", &kDaily, kBackThreeDays,
                 json{{"totalDay", 0}, {"timeLeft", 302400.0}, {"timer", "84:00:00"}, {"adsShop", 3}}},
        ClockRow{"dailyBackHour", &kDaily, kBackHour,
                 json{{"totalDay", 0}, {"timeLeft", 46800.0}, {"timer", "13:00:00"}, {"adsShop", 3}}},
        ClockRow{"dailyForwardHour", &kDaily, kForwardHour,
                 json{{"totalDay", 0}, {"timeLeft", 39600.0}, {"timer", "11:00:00"}, {"adsShop", 3}}},
        ClockRow{"dailyForwardDay", &kDaily, kForwardDay,
                 json{{"totalDay", 1}, {"timeLeft", 43200.0}, {"timer", "12:00:00"}, {"adsShop", 0}}},
        ClockRow{"dailyForwardFortyDays", &kDaily, kForwardFortyDays,
                 json{{"totalDay", 1}, {"timeLeft", 43200.0}, {"timer", "12:00:00"}, {"adsShop", 0}}},
        ClockRow{"dailyBeforeStamp", &kDaily, kBeforeMidnightStamp,
                 json{{"totalDay", 0}, {"timeLeft", 86460.0}, {"timer", "24:01:00"}, {"adsShop", 3}}},
        ClockRow{"dailyForwardThenBack", &kDaily, kForwardDay + kDaily.show + "daily close\n" + kBackDay,
                 json{{"totalDay", 1}, {"timeLeft", 129600.0}, {"timer", "36:00:00"}, {"adsShop", 0}}},
        ClockRow{"dailyLastMilliseconds", &kDaily, kLastMilliseconds,
                 json{{"totalDay", 0}, {"timeLeft", 0.002}, {"timer", "00:00:00"}, {"adsShop", 3}}},
        ClockRow{"dailyPastMidnightOnce", &kDaily, kLastMilliseconds + kDaily.show + "clock-advance 0.004\n",
                 json{{"totalDay", 1}, {"timeLeft", 86400.0}, {"timer", "24:00:00"}, {"adsShop", 0}}},

        ClockRow{"dailyAtTheEndOfTime", &kDaily, kEndOfTime,
                 json{{"totalDay", 1}, {"timeLeft", 0.0}, {"timer", "00:00:00"}, {"adsShop", 0}}},

        ClockRow{"shopBackThreeDays", &kShop, kBackThreeDays, json{{"cannotAds", true}, {"adsShop", 3}}},
        ClockRow{"shopForwardDay", &kShop, kForwardDay, json{{"cannotAds", false}, {"adsShop", 0}}},
        ClockRow{"shopForwardFortyDays", &kShop, kForwardFortyDays,
                 json{{"cannotAds", false}, {"adsShop", 0}}},
        ClockRow{"shopBeforeStamp", &kShop, kBeforeMidnightStamp, json{{"cannotAds", true}, {"adsShop", 3}}},

        ClockRow{"taskWaitBackThreeDays", &kTaskWait, kBackThreeDays,
                 json{{"waiting", true}, {"drawn", false}, {"timer", "00:15:00"}}},
        ClockRow{"taskWaitBackHour", &kTaskWait, kBackHour,
                 json{{"waiting", true}, {"drawn", false}, {"timer", "00:15:00"}}},
        ClockRow{"taskWaitForwardHour", &kTaskWait, kForwardHour,
                 json{{"waiting", false}, {"drawn", true}, {"timer", ""}}},
        ClockRow{"taskWaitForwardDay", &kTaskWait, kForwardDay,
                 json{{"waiting", false}, {"drawn", true}, {"timer", ""}}},
        ClockRow{"taskWaitForwardFortyDays", &kTaskWait, kForwardFortyDays,
                 json{{"waiting", false}, {"drawn", true}, {"timer", ""}}},
        ClockRow{"taskWaitBeforeStamp", &kTaskWait, kBeforeStamp,
                 json{{"waiting", true}, {"drawn", false}, {"timer", "00:15:00"}}},
        ClockRow{"taskWaitForwardThenBack", &kTaskWait, "clock-advance 600\n" + kTaskWait.show + kBackHour,
                 json{{"waiting", true}, {"drawn", false}, {"timer", "00:15:00"}}},

        ClockRow{"panelWaitBackThreeDays", &kPanelWait, kBackThreeDays,
                 json{{"waiting", true}, {"drawn", false}, {"timer", "00:15:00"}}},
        ClockRow{"panelWaitForwardHour", &kPanelWait, kForwardHour,
                 json{{"waiting", false}, {"drawn", true}, {"timer", ""}}},
        ClockRow{"panelWaitForwardFortyDays", &kPanelWait, kForwardFortyDays,
                 json{{"waiting", false}, {"drawn", true}, {"timer", ""}}},
        ClockRow{"panelWaitBeforeStamp", &kPanelWait, kBeforeStamp,
                 json{{"waiting", true}, {"drawn", false}, {"timer", "00:15:00"}}},

        ClockRow{"interstitialBackThreeDays", &kInterstitial, kBackThreeDays, json{{"showing", "INTER"}}},
        ClockRow{"interstitialBeforeStamp", &kInterstitial, kBeforeStamp, json{{"showing", "INTER"}}},
        ClockRow{"interstitialForwardDay", &kInterstitial, kForwardDay, json{{"showing", "INTER"}}},

        ClockRow{"appOpenBackThreeDays", &kAppOpen, kBackThreeDays, json{{"shows", 1}, {"loads", 1}}},
        ClockRow{"appOpenForwardHour", &kAppOpen, kForwardHour, json{{"shows", 1}, {"loads", 1}}},
        ClockRow{"appOpenForwardDay", &kAppOpen, kForwardDay, json{{"shows", 0}, {"loads", 1}}},
        ClockRow{"appOpenForwardFortyDays", &kAppOpen, kForwardFortyDays, json{{"shows", 0}, {"loads", 1}}},
        ClockRow{"appOpenForwardThenBack", &kAppOpen, kForwardDay + kBackDay,
                 json{{"shows", 1}, {"loads", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
