#pragma once

#include "engine/prefs/PreferenceStore.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rr {

// The typed view of the saved state that the game uses. Each key has one
// type at a time: reading it as another type gives the caller's default, and
// setting it with another type replaces it (the new type wins). Main thread
// only; every Set is as durable as the store under it when it returns.
class Preferences {
public:
    // store must outlive this object; it is not owned.
    explicit Preferences(PreferenceStore& store) : mStore(store) {}
    // Uninstalls itself if it is the shared instance.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // The instance installed for the game. Asserts when none is installed.
    static Preferences& Shared();
    // Makes prefs the shared instance (nullptr uninstalls). prefs is not
    // owned and must stay alive while installed.
    static void Install(Preferences* prefs);

    // The int under key, or defaultValue when absent or of another type.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, int32_t value);
    // The float under key, or defaultValue when absent or of another type.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetFloat(std::string_view key, float value);
    // The string under key, or defaultValue when absent or of another type.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value);

    // True when key holds a value of any type.
    bool HasKey(std::string_view key) const;
    // Removes key; absent keys are ignored.
    void DeleteKey(std::string_view key);
    // Removes every key.
    void DeleteAll();
    // Checkpoints the store (see PreferenceStore::Flush): call when the app
    // is backgrounded or about to quit, not every frame.
    void Save();

    // The store underneath, as passed to the constructor.
    PreferenceStore& Store() { return mStore; }

private:
    template <class T>
    T GetAs(std::string_view key, T defaultValue) const;

    PreferenceStore& mStore;
    static Preferences* sShared;
};

} // namespace rr
