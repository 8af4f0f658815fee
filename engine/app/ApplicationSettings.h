#pragma once

namespace rr {

// Engine-wide settings the game chooses at start (and may change at any
// time), applied by whoever they concern:
//   target frame rate  the window paces its frames to it when vsync does not
//                      hold them (or holds them shorter); headless and
//                      screenshot runs keep their exact 1/60 s frames and only
//                      report it, so runs stay deterministic;
//   vsync              the window waits for each screen refresh to show a frame;
//   keep screen on     the screen neither dims nor sleeps while the window is open.
// The window reads them at every frame, so a change shows from the next one.
// Defaults: 60 frames per second, vsync on, screen kept on. Main thread only.
class ApplicationSettings {
public:
    static constexpr int kDefaultFrameRate = 60;

    static int TargetFrameRate() { return sTargetFrameRate; }
    // Frames per second; zero or less goes back to the default.
    static void SetTargetFrameRate(int framesPerSecond);
    // One frame at the target rate, in seconds.
    static double TargetFrameSeconds() { return 1.0 / sTargetFrameRate; }

    static bool Vsync() { return sVsync; }
    static void SetVsync(bool on) { sVsync = on; }

    static bool KeepScreenOn() { return sKeepScreenOn; }
    static void SetKeepScreenOn(bool on) { sKeepScreenOn = on; }

    // Back to the defaults (tests).
    static void Reset();

private:
    inline static int sTargetFrameRate = kDefaultFrameRate;
    inline static bool sVsync = true;
    inline static bool sKeepScreenOn = true;
};

} // namespace rr
