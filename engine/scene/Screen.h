#pragma once

namespace rr {

// The size of the drawable area in pixels, as the window (or the headless
// loop) last reported it. Cameras and the canvas read it every time they
// convert, so a resize takes effect on the next conversion. Main thread only.
class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    static int Width() { return sWidth; }
    static int Height() { return sHeight; }
    // Width / height; always positive.
    static float Aspect() { return static_cast<float>(sWidth) / static_cast<float>(sHeight); }

    // Called by the window on resize and by the headless loop at start. A size
    // that is not positive in both directions (a minimised window) is logged
    // and ignored, so conversions keep working with the last real size.
    static void SetSize(int width, int height);

private:
    inline static int sWidth = kDefaultWidth;
    inline static int sHeight = kDefaultHeight;
};

} // namespace rr
