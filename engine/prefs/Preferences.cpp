/*
 * Turns typed reads and writes into calls on one PreferenceStore, caching nothing, so a read
 * reflects what the store holds at that moment. The getters share GetAs, which settles absent keys
 * and type mismatches; the setters pick the stored type through the argument they pass.
 */
#include "engine/prefs/Preferences.h"

#include <cassert>

namespace rr {

Preferences* Preferences::sShared = nullptr;

Preferences::~Preferences() {
    // A replaced instance may die after its successor is installed, and must not uninstall it.
    if (sShared == this) {
        sShared = nullptr;
    }
}

Preferences& Preferences::Shared() {
    assert(sShared != nullptr && "Preferences::Shared() called before Preferences::Install(); install one at "
                                 "start-up (tests: a Preferences over a MemoryPreferenceStore)");
    return *sShared;
}

void Preferences::Install(Preferences* prefs) {
    sShared = prefs;
}

template <class T>
T Preferences::GetAs(std::string_view key, T defaultValue) const {
    std::optional<PreferenceValue> value = mStore.Get(key);
    if (!value) {
        return defaultValue;
    }
    // After SetFloat("volume", 0.5f), GetInt("volume", 7) finds no int32_t here and returns 7. The
    // optional is a local copy, so moving a string out leaves the store intact.
    if (T* typed = std::get_if<T>(&*value)) {
        return std::move(*typed);
    }
    return defaultValue;
}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const {
    return GetAs(key, defaultValue);
}

void Preferences::SetInt(std::string_view key, int32_t value) {
    mStore.Set(key, value);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    return GetAs(key, defaultValue);
}

void Preferences::SetFloat(std::string_view key, float value) {
    mStore.Set(key, value);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    // The conversion makes T std::string, an alternative get_if accepts; string_view is not one.
    return GetAs(key, std::string(defaultValue));
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    mStore.Set(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) const {
    // Also true where a getter of another type would return its default.
    return mStore.Get(key).has_value();
}

void Preferences::DeleteKey(std::string_view key) {
    mStore.Delete(key);
}

void Preferences::DeleteAll() {
    mStore.DeleteAll();
}

void Preferences::Save() {
    mStore.Flush();
}

} // namespace rr
