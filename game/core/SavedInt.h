#pragma once

#include <string_view>

// A saved int the game reads back, with the values the game can use. The
// preferences store may hold anything (a save from another build, a damaged
// file, a hand edit): a value outside the range is mended, written back and
// reported in one warning line, so later reads are quiet and no caller ever
// sees it. Every saved value read back with a range goes through one of these:
//
//   inline static constexpr SavedInt kSavedLevel{"LEVEL", 0, 0, kLevelCeiling};
//   const int level = kSavedLevel.Read();
//
// Needs rr::Preferences installed.
struct SavedInt {
    // How a value outside the range is mended.
    enum class Mend {
        ToNearestBound, // a count: too high reads as the ceiling, too low as the floor
        ToDefault,      // an id: one the game does not have reads as the default
    };

    std::string_view key;
    int defaultValue = 0; // what an absent key reads
    int min = 0;          // the range, both ends included
    int max = 0;
    Mend mend = Mend::ToNearestBound;

    // The saved value (defaultValue when absent), mended when out of range.
    int Read() const;
    // Saves value, brought into the range the same way (with the warning).
    void Write(int value) const;

private:
    int Mended(int value) const;
};
