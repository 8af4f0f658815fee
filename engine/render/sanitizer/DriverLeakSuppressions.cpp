// Leak checking with a software GL driver in the process.
//
// Mesa, SDL and the desktop bus keep (and lose) a few allocations for the life of the
// process, and unload their libraries when the last context goes, so that a
// leak report at exit cannot even name them. Holding the libraries open keeps
// their frames readable, and the suppressions below then skip what they
// allocated; leaks from the engine's own code are still reported.

#include <dlfcn.h>
#include <initializer_list>

namespace {

struct KeepDriversLoaded {
    KeepDriversLoaded() {
        for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
                                    "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
            // A library that is not there is simply not held.
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
        }
    }
};

const KeepDriversLoaded sKeepDriversLoaded;

} // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa.so\n"
           "leak:libEGL.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libGLdispatch.so\n"
           "leak:libSDL2\n"
           // The window's X session asks the desktop bus for its accessibility
           // and input-method services, and the bus library keeps a buffer.
           "leak:libdbus-1.so\n";
}
