#pragma once

// What a day card of the login calendar gives. Saved and read by value: never
// renumber.
enum class DailyLoginType : int {
    COIN = 0,
    TICKET = 1,
    SKIN = 2,
};
