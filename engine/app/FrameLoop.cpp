/*
 * Publishes one game's systems as the current ones, then drives them through a frame in a fixed
 * order. RunSeconds turns time into a frame count, RunFrames repeats the headless step, and both
 * end in RunFrame, so headless and windowed runs share one path. The two optional callbacks are
 * skipped while unset.
 */
#include "engine/app/FrameLoop.h"

#include "engine/base/FreedPages.h"
#include "engine/timing/Time.h"

#include <cassert>
#include <cmath>

namespace rr {

FrameLoop::FrameLoop() {
    assert(Scene::Current() == nullptr &&
           "Only one FrameLoop may run at a time; destroy the previous one first");
    Time::Reset();
    Scene::SetCurrent(&mScene);
    PhysicsWorld::SetCurrent(&mPhysics);
    TweenManager::SetCurrent(&mTweens);
    RoutineScheduler::SetCurrent(&mRoutines);
    PointerRouter::SetCurrent(&mPointer);
    MainThreadDispatcher::SetCurrent(&mDispatcher);
    SceneLoader::SetCurrent(&mScenes);
}

FrameLoop::~FrameLoop() {
    // The scene is torn down while every system its components use is still
    // the current one; the tweens of its objects then have nothing to drive.
    mScene.Clear();
    mTweens.KillAll();
    SceneLoader::SetCurrent(nullptr);
    Scene::SetCurrent(nullptr);
    TweenManager::SetCurrent(nullptr);
    PointerRouter::SetCurrent(nullptr);
}

void FrameLoop::RunFrame(double unscaledDelta) {
    const int steps = Time::BeginFrame(unscaledDelta);
    mDispatcher.RunPending();
    // The count is settled before the loop. A 1/60 s frame is shorter than a 0.02 s step, so some
    // frames run none.
    for (int step = 0; step < steps; ++step) {
        Time::BeginFixedStep();
        mScene.RunFixedUpdate();
        mPhysics.Step(Time::FixedDeltaTime());
        mRoutines.ResumeAfterFixedStep();
        Time::EndFixedStep();
    }
    mPointer.Dispatch();
    mScene.RunUpdate();
    mRoutines.ResumeAfterUpdate();
    mTweens.Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    if (mRender) {
        mRender();
    }
    mRoutines.ResumeAtEndOfFrame();
    // Comes after the end-of-frame routines, so objects they destroy go in this frame too, before
    // a pending load changes the scene.
    mScene.FlushDestroyed();
    mScenes.RunPending();
    FreedPages::GiveBackIfRequested();
    if (mAfterFrame) {
        mAfterFrame();
    }
}

void FrameLoop::RunFrames(long long count) {
    for (long long frame = 0; frame < count; ++frame) {
        RunFrame(kHeadlessFrame);
    }
}

void FrameLoop::RunSeconds(double seconds) {
    // Half a second gives 30 frames; 0.008 s is 0.48 of a frame and runs none.
    RunFrames(std::llround(seconds / kHeadlessFrame));
}

} // namespace rr
