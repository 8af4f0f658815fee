#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace rr {

// The one place that frees loaded assets nobody uses any more: every cache
// that keeps assets for reuse (meshes, clips, their GPU copies) registers a
// sweeper here, and Unload runs them all. A scene load, the low-memory
// warning and the automation call it; the caches decide what "unused" means
// (a use count of one: only the cache holds it). Main thread only.
class UnusedAssets {
public:
    // Frees what its cache holds unused; returns how many assets it freed.
    using Sweeper = std::function<std::size_t()>;

    // Keeps a sweeper registered while it lives.
    class Registration {
    public:
        Registration() = default;
        explicit Registration(std::shared_ptr<Sweeper> sweeper) : mSweeper(std::move(sweeper)) {}

    private:
        std::shared_ptr<Sweeper> mSweeper;
    };

    static Registration Add(Sweeper sweeper);
    // Runs every sweeper, again while a pass frees anything (a freed mesh lets
    // its GPU copy go in the next pass); returns how many assets went.
    static std::size_t Unload();
};

} // namespace rr
