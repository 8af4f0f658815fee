#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace rr {

// A list of listeners a widget notifies (a button's click, a slider's new
// value). Listeners run in the order they were added; one may add or remove
// listeners (itself included) while the event runs: a removed listener that
// has not run yet is skipped, an added one first runs next time.
// Copies start empty: a cloned widget is wired by whoever builds the clone,
// since a listener's captures belong to the original. Main thread only.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        mListeners.push_back({++mLastId, std::move(listener)});
        return mLastId;
    }
    // Unknown ids are ignored.
    void RemoveListener(int id) {
        std::erase_if(mListeners, [id](const Entry& entry) { return entry.id == id; });
    }
    void RemoveAllListeners() { mListeners.clear(); }
    std::size_t ListenerCount() const { return mListeners.size(); }

    void Invoke(Args... args) {
        const std::vector<Entry> snapshot = mListeners;
        for (const Entry& entry : snapshot) {
            const bool stillThere = std::any_of(mListeners.begin(), mListeners.end(),
                                                [&](const Entry& current) { return current.id == entry.id; });
            if (stillThere) {
                entry.listener(args...);
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> mListeners;
    int mLastId = 0;
};

} // namespace rr
