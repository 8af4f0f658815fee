/*
 * Keeps a saved number within its range in both directions, with Read and Write sharing Mended.
 */
#include "game/core/SavedInt.h"

#include "engine/base/Log.h"
#include "engine/prefs/Preferences.h"

#include <algorithm>
#include <string>

int SavedInt::Mended(int value) const {
    if (value >= min && value <= max) {
        return value;
    }
    // With a range of 0 to 10, a saved 14 becomes 10, or defaultValue under ToDefault. The default
    // is not clamped, so it must lie within the range itself.
    const int mended = mend == Mend::ToDefault ? defaultValue : std::clamp(value, min, max);
    rr::Log::Warning("saved \"" + std::string(key) + "\" " + std::to_string(value) + " is outside " +
                     std::to_string(min) + " to " + std::to_string(max) + "; it now reads " +
                     std::to_string(mended));
    return mended;
}

int SavedInt::Read() const {
    rr::Preferences& prefs = rr::Preferences::Shared();
    const int saved = prefs.GetInt(key, defaultValue);
    const int mended = Mended(saved);
    // Stores only a changed value, so an absent key with a default in range stays absent.
    if (mended != saved) {
        prefs.SetInt(key, mended);
    }
    return mended;
}

void SavedInt::Write(int value) const {
    rr::Preferences::Shared().SetInt(key, Mended(value));
}
