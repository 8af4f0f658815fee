/*
 * Keeps one process-wide list of listeners per event behind the static interface. A list holds
 * weak pointers while the returned Subscription owns the listener, so dropping the Subscription is
 * what unsubscribes.
 */
#include "engine/app/ApplicationEvents.h"

#include <vector>

namespace rr {
namespace {

template <class Listener>
struct ListenerList {
    std::vector<std::weak_ptr<Listener>> listeners;

    ApplicationEvents::Subscription Add(Listener listener) {
        auto owned = std::make_shared<Listener>(std::move(listener));
        listeners.push_back(owned);
        return ApplicationEvents::Subscription(owned);
    }

    template <class... Args>
    void Raise(Args... args) {
        // A copy: a listener may subscribe or unsubscribe others while notified.
        const auto snapshot = listeners;
        for (const auto& weak : snapshot) {
            // Locking keeps the listener alive through its own call and skips one dropped earlier
            // in this round; one added during the round is not in the copy and waits for the next.
            if (auto listener = weak.lock()) {
                (*listener)(args...);
            }
        }
        std::erase_if(listeners, [](const auto& weak) { return weak.expired(); });
    }
};

struct EventState {
    ListenerList<std::function<void(bool)>> pause;
    ListenerList<std::function<void()>> lowMemory;
    bool paused = false;
};

EventState& State() {
    static EventState state;
    return state;
}

} // namespace

ApplicationEvents::Subscription ApplicationEvents::OnPause(std::function<void(bool)> listener) {
    return State().pause.Add(std::move(listener));
}

ApplicationEvents::Subscription ApplicationEvents::OnLowMemory(std::function<void()> listener) {
    return State().lowMemory.Add(std::move(listener));
}

void ApplicationEvents::RaisePause(bool paused) {
    EventState& state = State();
    if (state.paused == paused) {
        return;
    }
    // Stored before notifying, so IsPaused gives the new state inside a listener and raising that
    // same state again from there returns early.
    state.paused = paused;
    state.pause.Raise(paused);
}

void ApplicationEvents::RaiseLowMemory() {
    State().lowMemory.Raise();
}

bool ApplicationEvents::IsPaused() {
    return State().paused;
}

} // namespace rr
