#pragma once

#include "engine/scene/UnusedAssets.h"

#include <map>
#include <memory>
#include <utility>

namespace rr {

// Immutable assets made once and shared (meshes, clips), keyed by what they
// were made from. Every holder keeps a shared pointer; an asset only the cache
// still holds is unused, and UnusedAssets::Unload drops it, so the next Get
// makes it again. Main thread only.
template <class Key, class T>
class AssetCache {
public:
    using Ptr = std::shared_ptr<const T>;

    AssetCache() : mRegistration(UnusedAssets::Add([this] { return UnloadUnused(); })) {}
    AssetCache(const AssetCache&) = delete;
    AssetCache& operator=(const AssetCache&) = delete;

    // The asset for key, made by make() (returning a T) on first use.
    template <class K, class Make>
    Ptr Get(const K& key, Make make) {
        auto found = mAssets.find(key);
        if (found == mAssets.end()) {
            found = mAssets.emplace(Key(key), std::make_shared<const T>(make())).first;
        }
        return found->second;
    }

    // Drops every asset nobody but the cache holds; returns how many.
    std::size_t UnloadUnused() {
        return std::erase_if(mAssets, [](const auto& entry) { return entry.second.use_count() == 1; });
    }
    std::size_t Size() const { return mAssets.size(); }

private:
    std::map<Key, Ptr, std::less<>> mAssets;
    UnusedAssets::Registration mRegistration;
};

} // namespace rr
