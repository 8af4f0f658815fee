/*
 * Keeps preferences in an in-memory container, handing out copies of values and keys, so nothing
 * here outlives the object.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

namespace rr {

std::optional<PreferenceValue> MemoryPreferenceStore::Get(std::string_view key) const {
    const auto it = mValues.find(key);
    if (it == mValues.end()) {
        return std::nullopt;
    }
    return it->second;
}

void MemoryPreferenceStore::Set(std::string_view key, PreferenceValue value) {
    // Looking up first means a key string is built only for a new entry; an existing one just has
    // its value replaced.
    const auto it = mValues.find(key);
    if (it != mValues.end()) {
        it->second = std::move(value);
        return;
    }
    mValues.emplace(std::string(key), std::move(value));
}

void MemoryPreferenceStore::Delete(std::string_view key) {
    const auto it = mValues.find(key);
    if (it != mValues.end()) {
        mValues.erase(it);
    }
}

void MemoryPreferenceStore::DeleteAll() {
    mValues.clear();
}

// The result is a snapshot, so a caller can delete entries while looping over it.
std::vector<std::string> MemoryPreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(mValues.size());
    for (const auto& entry : mValues) {
        keys.push_back(entry.first);
    }
    return keys;
}

} // namespace rr
