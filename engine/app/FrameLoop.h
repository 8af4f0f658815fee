#pragma once

#include "engine/app/SceneLoader.h"
#include "engine/input/PointerRouter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/timing/MainThreadDispatcher.h"
#include "engine/timing/RoutineScheduler.h"
#include "engine/tween/TweenManager.h"

#include <functional>

namespace rr {

// Owns the systems of one running game and runs its frames, always in this
// order (docs/ARCHITECTURE.md, "One frame"):
//   0. work posted to the main-thread dispatcher since the last frame;
//   1. physics steps, while the accumulator holds a 0.02 s step: FixedUpdate,
//      the physics step with its trigger callbacks, then routines waiting for
//      the step;
//   2. pointer events;
//   3. Start (components new this frame), then Update;
//   4. routines waiting on time, a condition or the next frame; then tweens;
//   5. render, then routines waiting for the end of the frame;
//   6. objects destroyed during the frame are freed;
//   7. a scene load asked for during the frame (SceneLoader).
// While it lives its systems are the Current() ones; only one loop at a time.
class FrameLoop {
public:
    static constexpr double kHeadlessFrame = 1.0 / 60.0;

    FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;
    ~FrameLoop();

    // One frame of unscaledDelta real seconds.
    void RunFrame(double unscaledDelta);
    // Headless frames of exactly 1/60 s: deterministic for a seed.
    void RunFrames(long long count);
    // As many headless frames as cover seconds (rounded to the nearest frame).
    void RunSeconds(double seconds);

    // Called in the render phase (the window sets it; headless has none).
    void SetRenderer(std::function<void()> render) { mRender = std::move(render); }
    // Called once per frame after the frame, with the real time since start
    // (the preferences' periodic backup hangs here).
    void SetAfterFrame(std::function<void()> afterFrame) { mAfterFrame = std::move(afterFrame); }

    Scene& GetScene() { return mScene; }
    PhysicsWorld& GetPhysics() { return mPhysics; }
    TweenManager& GetTweenManager() { return mTweens; }
    RoutineScheduler& GetRoutines() { return mRoutines; }
    PointerRouter& GetPointerRouter() { return mPointer; }
    MainThreadDispatcher& GetDispatcher() { return mDispatcher; }
    SceneLoader& GetScenes() { return mScenes; }

private:
    // Declaration order is teardown order in reverse: the scene goes first,
    // while the systems its components unregister from still exist.
    PhysicsWorld mPhysics;
    TweenManager mTweens;
    RoutineScheduler mRoutines;
    PointerRouter mPointer;
    MainThreadDispatcher mDispatcher;
    Scene mScene;
    SceneLoader mScenes{mScene};
    std::function<void()> mRender;
    std::function<void()> mAfterFrame;
};

} // namespace rr
