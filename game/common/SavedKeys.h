#pragma once

// The names of the saved values, in one place: every room that reads or
// writes the preferences store names its keys from here, so a key is spelled
// once and a reader finds every saved value of the game on one page. The
// names are part of the saved-game format: never rename one.
//
// Composed keys are a prefix followed directly by an id in decimal
// ("CAR_" + 12 is "CAR_12", "CHALLENGE_PRIZE" + 3 is "CHALLENGE_PRIZE3").

#include <string_view>

namespace SavedKeys {

// Progress and balances.
inline constexpr std::string_view LEVEL = "LEVEL";
inline constexpr std::string_view COIN = "COIN";
inline constexpr std::string_view TOTAL_EARNED = "TOTAL_EARNED";
inline constexpr std::string_view TOTAL_SPENT = "TOTAL_SPENT";
inline constexpr std::string_view TICKET = "TICKET";
inline constexpr std::string_view ADS_SHOP = "ADS_SHOP";
inline constexpr std::string_view DAY = "DAY";
inline constexpr std::string_view TOTAL_DAY = "TOTAL_DAY";

// Hearts and their recovery timer: the start of the running period (the
// decimal text of a date stamp) and the seconds left in it (float).
inline constexpr std::string_view HEART = "HEART";
inline constexpr std::string_view HEART_TIME = "HeartTime";
inline constexpr std::string_view HEART_TIME_LEFT = "HeartTimeLeft";

// Skins in use, by kind; owned skins are the prefix + id, holding 1.
inline constexpr std::string_view CAR = "CAR";
inline constexpr std::string_view MAN = "MAN";
inline constexpr std::string_view ENVI = "ENVI";
inline constexpr std::string_view TRAIL = "TRAIL";
inline constexpr std::string_view CAR_OWNED_PREFIX = "CAR_";
inline constexpr std::string_view MAN_OWNED_PREFIX = "MAN_";
inline constexpr std::string_view ENVI_OWNED_PREFIX = "ENVI_";
inline constexpr std::string_view TRAIL_OWNED_PREFIX = "TRAIL_";

// Coin price of the next skin bought with coins, by kind.
inline constexpr std::string_view CAR_PRICE = "CAR_PRICE";
inline constexpr std::string_view MAN_PRICE = "MAN_PRICE";
inline constexpr std::string_view ENVI_PRICE = "ENVI_PRICE";
inline constexpr std::string_view TRAIL_PRICE = "TRAIL_PRICE";

// Challenges: bought (prefix + n, holding 1) and the first-win prize paid.
inline constexpr std::string_view CHALLENGE_BOUGHT_PREFIX = "CHALLENGE_";
inline constexpr std::string_view CHALLENGE_PRIZE_PREFIX = "CHALLENGE_PRIZE";

// The settings dialog's readability choices (1 on, 0 or missing off): arrows
// on car roofs, reduced motion and the high-contrast palette.
inline constexpr std::string_view ROOF_ARROWS = "ROOF_ARROWS";
inline constexpr std::string_view REDUCED_MOTION = "REDUCED_MOTION";
inline constexpr std::string_view HIGH_CONTRAST = "HIGH_CONTRAST";

// One-time flags and the seasonal decoration.
inline constexpr std::string_view EVENT_DECORATION = "EVENT_DECORATION";
inline constexpr std::string_view TUTOR_MINIGAME = "TUTOR_MINIGAME";

// The login calendar's count-down: the local midnight of the last claim's day
// (a date stamp, as text), the length (float, 86400) and the seconds left
// before the calendar may open again (float).
inline constexpr std::string_view DAILY_TIME = "DailyTime_";
inline constexpr std::string_view DAILY_LENGTH = "DailyLength_";
inline constexpr std::string_view DAILY_TIME_LEFT = "DailyTimeLeft_";

// The task board: the type on each of its three positions ("TASK" + pos), and
// per task type (the type's name appended: "PROGRESSFREE_CARS") the
// requirement and the progress of the board task of that type.
inline constexpr std::string_view TASK_PREFIX = "TASK";
inline constexpr std::string_view REQUIREMENT = "REQUIREMENT";
inline constexpr std::string_view PROGRESS = "PROGRESS";

// The task board's waits, per position n: the start (a date stamp, as text),
// the length (float) and the seconds left (float; above 0 while waiting).
inline constexpr std::string_view TASK_TIME_PREFIX = "TaskTime_";
inline constexpr std::string_view TASK_LENGTH_PREFIX = "TaskLength_";
inline constexpr std::string_view TASK_TIME_LEFT_PREFIX = "TaskTimeLeft_";

// The daily tasks: the type on each of the five positions, the type last
// completed there, per daily type the requirement and progress (the type's
// name appended), the day bar's points (the bare prefixes) and its prizes.
inline constexpr std::string_view DAILYTASK_PREFIX = "DAILYTASK";
inline constexpr std::string_view OLDTASK_PREFIX = "OLDTASK_";
inline constexpr std::string_view DAILYREQUIREMENT = "DAILYREQUIREMENT";
inline constexpr std::string_view DAILYPROGRESS = "DAILYPROGRESS";
inline constexpr std::string_view CLAIMED_PREFIX = "CLAIMED_";

// The daily tasks' day: the local midnight that began the running period (a
// date stamp, as text), its length (float, 86400) and the seconds left in it
// (float; 0 or less: the board starts a new day when it is next shown).
inline constexpr std::string_view DAILY_TASK_TIME = "DailyTaskTime_";
inline constexpr std::string_view DAILY_TASK_LENGTH = "DailyTaskLength_";
inline constexpr std::string_view DAILY_TASK_TIME_LEFT = "DailyTaskTimeLeft_";

// The task panel, per slot n: its type, progress and requirement.
inline constexpr std::string_view PANEL_TASK_PREFIX = "TASK_";
inline constexpr std::string_view PANEL_PROG_PREFIX = "PROG_";
inline constexpr std::string_view PANEL_REQ_PREFIX = "REQ_";

// The effect volume, 0 to 1 (float; absent reads as 1).
inline constexpr std::string_view SOUND = "Sound";

} // namespace SavedKeys
