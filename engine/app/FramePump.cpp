/*
 * Runs the window's frame callback until it returns false, with one implementation for browser
 * builds and one for the desktop, chosen at compile time.
 */
#include "engine/app/FramePump.h"

#include <chrono>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace rr {

#ifdef __EMSCRIPTEN__

namespace {

// The pointer is the address of the caller's own function object, not a copy, so that object must
// outlive the loop. A false result cancels further callbacks.
void CallFrame(void* frame) {
    if (!(*static_cast<const std::function<bool()>*>(frame))()) {
        emscripten_cancel_main_loop();
    }
}

} // namespace

void FramePump::Run(const std::function<bool()>& frame) {
    // Timing 0 is requestAnimationFrame; true unwinds to the page without
    // running the caller's destructors.
    emscripten_set_main_loop_arg(CallFrame, const_cast<std::function<bool()>*>(&frame), 0, true);
}

void FramePump::Rest(double) {}

bool FramePump::InBrowser() {
    return true;
}

#else

void FramePump::Run(const std::function<bool()>& frame) {
    while (frame()) {
    }
}

void FramePump::Rest(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool FramePump::InBrowser() {
    return false;
}

#endif

} // namespace rr
