#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rr {

// A saved value. The alternative's index is the key's type; the SQLite store
// writes it to disk, so the order of the alternatives never changes.
using PreferenceValue = std::variant<int32_t, float, std::string>;

// Where the saved state lives: a flat map from UTF-8 keys to typed values.
// Main thread only. Implementations never throw into the game: a failure to
// persist is logged and the value stays readable for the rest of the run.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    // The value under key, or nullopt when the key is absent.
    virtual std::optional<PreferenceValue> Get(std::string_view key) const = 0;
    // Stores value under key, replacing whatever was there (of any type).
    // Durable stores have committed it when this returns.
    virtual void Set(std::string_view key, PreferenceValue value) = 0;
    // Removes key; absent keys are ignored.
    virtual void Delete(std::string_view key) = 0;
    // Removes every key.
    virtual void DeleteAll() = 0;
    // Every key present, in byte order.
    virtual std::vector<std::string> Keys() const = 0;
    // True when everything the store holds would be read back after the
    // process ended now; a memory store never is.
    virtual bool IsDurable() const = 0;
    // A checkpoint before the app may stop (backgrounded, quitting): durable
    // stores make what they hold safe against power loss and refresh their
    // backup. May take milliseconds; never call it every frame.
    virtual void Flush() = 0;
};

} // namespace rr
