#include "engine/base/FreedPages.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rr {
namespace {

bool sRequested = false;

} // namespace

void FreedPages::Request() {
    sRequested = true;
}

bool FreedPages::GiveBackIfRequested() {
    if (!sRequested) {
        return false;
    }
    sRequested = false;
#if defined(__GLIBC__)
    // Unmaps whole free pages inside the heap too, not only at its top.
    malloc_trim(0);
#endif
    return true;
}

} // namespace rr
