/*
 * Ties each option to a saved key and a live flag through one table, which Load, Get and Set all
 * go through. Load overwrites all the flags, so run it before anything reads them.
 */
#include "game/core/ReadabilityOptions.h"

#include "engine/prefs/Preferences.h"
#include "game/common/SavedKeys.h"
#include "game/core/MotionSettings.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace {

using Option = ReadabilityOptions::Option;

// Each option's saved key and flag, in the order of Option.
struct Entry {
    std::string_view key;
    bool* flag;
};

// Rows must follow Option's numbering, because EntryOf uses the value as an index: HighContrast is
// 2 and reads the third row.
const std::array<Entry, 3> kEntries{{{SavedKeys::ROOF_ARROWS, &ReadabilityOptions::roofArrows},
                                     {SavedKeys::REDUCED_MOTION, &MotionSettings::reduced},
                                     {SavedKeys::HIGH_CONTRAST, &ReadabilityOptions::highContrast}}};

const Entry& EntryOf(Option option) {
    return kEntries[static_cast<std::size_t>(option)];
}

} // namespace

void ReadabilityOptions::Load() {
    for (const Entry& entry : kEntries) {
        *entry.flag = rr::Preferences::Shared().GetInt(entry.key, 0) != 0;
    }
}

bool ReadabilityOptions::Get(Option option) {
    return *EntryOf(option).flag;
}

void ReadabilityOptions::Set(Option option, bool on) {
    *EntryOf(option).flag = on;
    // Saves 1 or 0, though Load takes any non-zero value as on.
    rr::Preferences::Shared().SetInt(EntryOf(option).key, on ? 1 : 0);
}
