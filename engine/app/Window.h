#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace rr {

class PointerRouter;

struct WindowSettings {
    std::string title = "Ring Road";
    int width = 540; // drawable pixels asked for; the system may give others
    int height = 960;
    // SDL's offscreen video driver with EGL: no display needed, nothing is
    // shown (screenshots, picture tests). Otherwise a resizable window.
    bool offscreen = false;
};

// The game's window (or its offscreen stand-in) and its OpenGL 3.3 core
// context, through SDL2. Turns SDL's events into the engine's: the mouse and
// the first touch into PointerRouter presses, moves and releases (screen
// pixels of the drawable, bottom-left origin); focus loss and minimising into
// ApplicationEvents::RaisePause(true), focus and restore into
// RaisePause(false); SDL's low-memory event into RaiseLowMemory; a resize
// into Screen::SetSize. Vsync and the screen saver follow
// ApplicationSettings, checked at every PumpEvents (an offscreen window has
// no vsync). Main thread only; one window at a time.
class Window {
public:
    // Opens the window with its context current, and sets Screen to its
    // drawable size. nullptr with a one-line reason on failure (no display,
    // no EGL, no OpenGL 3.3).
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& outError);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Size of the GL drawable in pixels (what Screen holds).
    glm::ivec2 DrawableSize() const;
    bool IsMinimized() const { return mMinimized; }
    bool IsOffscreen() const { return mOffscreen; }

    // Handles every pending event, feeding router (may be nullptr). Returns
    // false once the window has been asked to close.
    bool PumpEvents(PointerRouter* router);
    // Shows the frame drawn into the window's framebuffer (waits for vsync
    // when the system offers it).
    void Present();

private:
    Window() = default;
    void UpdateScreenSize();
    void ApplySettings();
    glm::vec2 MouseToScreen(int x, int y) const;
    glm::vec2 TouchToScreen(float x, float y) const;

    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    bool mOffscreen = false;
    bool mVideoStarted = true;
    bool mDriverChanged = false;
    std::optional<std::string> mPreviousDriver;
    std::optional<bool> mAppliedVsync;
    std::optional<bool> mAppliedKeepScreenOn;
    bool mMinimized = false;
    bool mMouseHeld = false;
    bool mFingerHeld = false;
    long long mFinger = 0;
};

} // namespace rr
