/*
 * Caches a template in a mutable member, so even const callers can build it through Get or drop it
 * through Release.
 */
#include "game/core/LazyTemplate.h"

#include "engine/base/FreedPages.h"

const rr::Template& LazyTemplate::Get() const {
    if (!mBuilt.IsValid() && mBuilder) {
        mBuilt = mBuilder();
    }
    return mBuilt;
}

bool LazyTemplate::Holds(const rr::Template& other) const {
    return mBuilt.IsValid() && other.IsValid() && &mBuilt.Root() == &other.Root();
}

// Without a builder the template could not come back, so it stays.
void LazyTemplate::Release() const {
    if (mBuilder && mBuilt.IsValid()) {
        mBuilt = rr::Template();
        rr::FreedPages::Request();
    }
}
