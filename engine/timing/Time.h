#pragma once

#include <cstdint>

namespace rr {

// Game time as the frame loop advances it. Readable anywhere on the main
// thread; only the frame loop (and tests) call the Advance/Begin/End members.
// Inside FixedUpdate, trigger callbacks and routines resumed by a physics step,
// DeltaTime() is the step length and Now() the physics clock.
class Time {
public:
    static constexpr float kFixedStep = 0.02f;
    // A frame never feeds the physics more than this much game time (a long
    // stall would otherwise run hundreds of steps in one frame).
    static constexpr float kMaximumDelta = 1.0f / 3.0f;

    static float DeltaTime() { return sInFixedStep ? sFixedDeltaTime : sDeltaTime; }
    static float UnscaledDeltaTime() { return sInFixedStep ? sFixedDeltaTime : sUnscaledDeltaTime; }
    static float FixedDeltaTime() { return sFixedDeltaTime; }
    // Scaled game seconds since start (the physics clock during a step).
    static double Now() { return sInFixedStep ? sFixedTime : sTime; }
    static double UnscaledNow() { return sUnscaledTime; }
    static float TimeScale() { return sTimeScale; }
    static void SetTimeScale(float scale) { sTimeScale = scale < 0.0f ? 0.0f : scale; }
    static std::uint64_t FrameCount() { return sFrameCount; }
    static bool InFixedStep() { return sInFixedStep; }

    // Frame loop: starts a frame of unscaledDelta real seconds and returns the
    // number of physics steps it holds. Clocks add in double, so 60 headless
    // frames of 1/60 s make one second to within 1e-15.
    static int BeginFrame(double unscaledDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    // Back to time zero, scale 1 (tests and a fresh loop).
    static void Reset();

private:
    inline static float sDeltaTime = 0.0f;
    inline static float sUnscaledDeltaTime = 0.0f;
    inline static float sFixedDeltaTime = kFixedStep;
    inline static double sTime = 0.0;
    inline static double sFixedTime = 0.0;
    inline static double sUnscaledTime = 0.0;
    inline static double sAccumulator = 0.0;
    inline static float sTimeScale = 1.0f;
    inline static std::uint64_t sFrameCount = 0;
    inline static bool sInFixedStep = false;
};

} // namespace rr
