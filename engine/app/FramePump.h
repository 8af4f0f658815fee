#pragma once

#include <functional>

namespace rr {

// Who calls the window's frames. On the desktop the game owns the thread:
// Run calls frame until it returns false, and Rest sleeps out the part of a
// frame that vsync did not hold. In a browser page the page owns it: Run hands
// frame to the page's animation-frame callback and never returns (the
// caller's stack stays as it is, so what frame refers to lives on), and Rest
// does nothing, since the browser paces the callbacks itself.
class FramePump {
public:
    static void Run(const std::function<bool()>& frame);
    static void Rest(double seconds);
    // True in a browser page, which is always a display of its own.
    static bool InBrowser();
};

} // namespace rr
