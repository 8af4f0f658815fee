#pragma once

#include <functional>
#include <memory>

namespace rr {

// Notifications about the application as a whole, raised between frames on
// the main thread: going to the background / coming back (window focus loss,
// minimise, or the automation), and the system running low on memory.
class ApplicationEvents {
public:
    // Keeps a listener subscribed while it lives.
    class Subscription {
    public:
        Subscription() = default;
        explicit Subscription(std::shared_ptr<void> token) : mToken(std::move(token)) {}

    private:
        std::shared_ptr<void> mToken;
    };

    // paused: true when the application leaves the foreground.
    static Subscription OnPause(std::function<void(bool paused)> listener);
    static Subscription OnLowMemory(std::function<void()> listener);

    // Raising the same state twice in a row notifies once.
    static void RaisePause(bool paused);
    static void RaiseLowMemory();
    static bool IsPaused();
};

} // namespace rr
