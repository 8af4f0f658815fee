#pragma once

namespace sdk {

// What the analytics SDK's dependency check found; only Available lets the
// SDK send anything.
enum class DependencyStatus { Available = 0, UnavailableMissing = 3, UnavailableOther = 7 };

// The asynchronous dependency check, as its caller sees it: it polls
// IsCompleted once per frame and then reads the outcome. The SDK completes it
// from its own pump, never inside a call of the caller's.
class DependencyCheck {
public:
    bool IsCompleted() const { return mCompleted; }
    // The check itself failed (no status to read).
    bool IsFaulted() const { return mFaulted; }
    // Meaningful once completed and not faulted.
    DependencyStatus Result() const { return mResult; }

    // The SDK's side.
    void Complete(DependencyStatus result) {
        mResult = result;
        mCompleted = true;
    }
    void Fault() {
        mFaulted = true;
        mCompleted = true;
    }

private:
    bool mCompleted = false;
    bool mFaulted = false;
    DependencyStatus mResult = DependencyStatus::UnavailableOther;
};

} // namespace sdk
