#pragma once

#include "engine/prefs/PreferenceStore.h"

#include <map>

namespace rr {

// A store that lives and dies with the process: for tests and for runs that
// must leave nothing on disk.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    std::optional<PreferenceValue> Get(std::string_view key) const override;
    void Set(std::string_view key, PreferenceValue value) override;
    void Delete(std::string_view key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;
    // Nothing survives the process: always false.
    bool IsDurable() const override { return false; }
    // Nothing to save: a no-op.
    void Flush() override {}

private:
    std::map<std::string, PreferenceValue, std::less<>> mValues;
};

} // namespace rr
