#pragma once

// Design note: who gets the pointer.
//
// One pointer (the mouse, or the first touch) makes gestures: a press, any
// number of moves, a release. Each gesture has exactly one owner, chosen at
// the press and kept until the release, wherever the pointer goes meanwhile:
//   1. the UI, when its press hook takes the point (a button, a slider, a
//      full-screen blocker); it then gets the moves and the release, and the
//      scene hears nothing of the gesture;
//   2. otherwise the scene object picked by a ray from Camera::Main() through
//      the point: the nearest collider whose own object has an active, enabled
//      component overriding a pointer callback. Colliders of objects without
//      one (the ground, decorations) are transparent, so they never shadow a
//      car behind them. That object's pointer components get OnPointerDown,
//      then OnPointerDrag at every Dispatch while the pointer is held (from the
//      frame after the press; not in the frame of the release), then
//      OnPointerUp;
//   3. otherwise nobody: the gesture runs with no callbacks, and moving onto
//      an object later does not hand it over.
//
// What goes where. The window and the automation commands feed raw events
// (PressAt, MoveTo, Release) at any time on the main thread; they are queued.
// The frame loop calls Dispatch once per frame in the input phase: the queue
// is applied in arrival order, then the held gesture's Drag is delivered. So
// several events in one frame (a quick tap) all count, each in order, and
// every callback runs inside the input phase. The UI module installs the hooks;
// game code reads the state through Pointer (Pointer.h).
//
// Lifetime. The pressed object is held through a Ref: once it is destroyed
// (or marked for destruction) it gets no further callbacks, while the gesture
// itself runs on until the release so that the next press starts cleanly.
// A component gets a callback only if, right then, it is active and enabled.
// A press that arrives while a gesture is held (a release lost when the window
// lost focus) first ends that gesture as a release at the last position.
// Events queued from inside a callback wait for the next Dispatch.

#include "engine/scene/Ref.h"

#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace rr {

class Component;
class GameObject;

// Routes one game loop's pointer to the UI or the scene. Main thread only.
class PointerRouter {
public:
    // Asked with the screen point of a press; returns true to take the gesture.
    using PressHook = std::function<bool(glm::vec2)>;
    // Told the screen point of a move or the release of a gesture the UI took.
    using PointHook = std::function<void(glm::vec2)>;

    PointerRouter() = default;
    PointerRouter(const PointerRouter&) = delete;
    PointerRouter& operator=(const PointerRouter&) = delete;
    // Stops being Current() if it was.
    ~PointerRouter();

    // The router of the running loop; set by the frame loop (or a test) for
    // the router's lifetime; nullptr when none.
    static PointerRouter* Current() { return sCurrent; }
    static void SetCurrent(PointerRouter* router) { sCurrent = router; }

    // Set by the UI module; empty hooks mean the UI takes nothing. Called only
    // from Dispatch; uiMove and uiRelease only for gestures uiPress took.
    PressHook uiPress;
    PointHook uiMove;
    PointHook uiRelease;

    // Raw events in screen pixels (bottom-left origin), queued for Dispatch.
    void PressAt(glm::vec2 screen);
    void MoveTo(glm::vec2 screen);
    void Release(glm::vec2 screen);

    // The input phase of a frame: applies the queued events, then delivers
    // Drag (see the design note). Not reentrant: refused from a callback.
    void Dispatch();

    // State as of the last Dispatch.
    glm::vec2 Position() const { return mPosition; }
    bool IsHeld() const { return mHeld; }
    // A press (release) was applied by the last Dispatch; both are true after
    // a tap that fitted in one frame.
    bool WentDownThisFrame() const { return mWentDown; }
    bool WentUpThisFrame() const { return mWentUp; }
    // The scene object that owns the held gesture; nullptr when the UI or
    // nobody owns it, when nothing is held, or once that object is gone.
    GameObject* PressedObject() const;
    // True while a gesture the UI took is held.
    bool UiOwnsGesture() const { return mHeld && mOwner == Owner::Ui; }

private:
    enum class EventKind { Press, Move, Release };
    struct Event {
        EventKind kind;
        glm::vec2 position;
    };
    enum class Owner { Nobody, Ui, Object };

    void ApplyPress(glm::vec2 screen);
    void ApplyMove(glm::vec2 screen);
    void ApplyRelease(glm::vec2 screen);
    GameObject* Pick(glm::vec2 screen) const;
    void Deliver(void (Component::*callback)());

    inline static PointerRouter* sCurrent = nullptr;

    std::vector<Event> mQueue;
    Owner mOwner = Owner::Nobody;
    Ref<GameObject> mPressed;
    glm::vec2 mPosition{0.0f};
    bool mHeld = false;
    bool mWentDown = false;
    bool mWentUp = false;
    bool mDispatching = false;
};

} // namespace rr
