#include "engine/prefs/StorageSync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace rr {

void StorageSync::AfterWrite() {
#ifdef __EMSCRIPTEN__
    // The page's script (web/shell.js) mounts the folder and owns the copying.
    EM_ASM({
        if (Module.ringroadSyncSave) {
            Module.ringroadSyncSave();
        }
    });
#endif
}

} // namespace rr
