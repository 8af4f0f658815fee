/*
 * Opens an SDL window with an OpenGL context, translates SDL events for the engine and presents
 * frames. Open builds the object step by step, and the destructor undoes whatever steps were
 * reached, so a failed Open cleans up through the same path as a normal close. PumpEvents is the
 * per-frame entry: it applies changed settings, then drains the event queue into the pointer
 * router, the application events and the screen size. The held-mouse and held-finger flags let one
 * pointer at a time drive the router.
 */
#include "engine/app/Window.h"

#include "engine/app/ApplicationEvents.h"
#include "engine/app/ApplicationSettings.h"
#include "engine/base/Log.h"
#include "engine/input/PointerRouter.h"
#include "engine/scene/Screen.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cstdlib>

namespace rr {
namespace {

constexpr const char* kDriverVariable = "SDL_VIDEODRIVER";

} // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& outError) {
    std::unique_ptr<Window> window(new Window());
    if (settings.offscreen) {
        // SDL reads the driver at initialisation; the offscreen one renders
        // through EGL with no display server at all. The variable goes back
        // when the window closes, so a later real window is not offscreen.
        const char* previous = std::getenv(kDriverVariable);
        // An unset variable is stored as an empty optional, so the destructor can tell it from one
        // that was set to an empty string.
        window->mPreviousDriver = previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
        // Recorded before SDL starts, so the variable is also put back when a later step of Open
        // fails.
        window->mDriverChanged = true;
        setenv(kDriverVariable, "offscreen", 1);
    }
    // Mouse and touch arrive as themselves; neither should echo as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        outError = std::string("cannot start SDL video: ") + SDL_GetError();
        // The member starts as true; clearing it keeps the destructor from shutting down a video
        // subsystem that never started.
        window->mVideoStarted = false;
        return nullptr;
    }
    window->mOffscreen = settings.offscreen;

    // These attributes are SDL-wide state, so values left by an earlier window are dropped first.
    // They have to be set before SDL_CreateWindow, which chooses the pixel format from them.
    SDL_GL_ResetAttributes();
#ifdef __EMSCRIPTEN__
    // A page's GL is WebGL 2: OpenGL ES 3.0 (the renderer's shaders adapt).
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws through its own offscreen buffers.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    window->mWindow = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height, flags);
    // Returning nullptr from here on destroys the half-built window, which releases the video
    // subsystem and restores the driver variable. The SDL error is read before that clean-up runs.
    if (window->mWindow == nullptr) {
        outError =
            std::string(settings.offscreen ? "cannot render offscreen: " : "cannot open the window: ") +
            SDL_GetError();
        return nullptr;
    }
    window->mContext = SDL_GL_CreateContext(window->mWindow);
    if (window->mContext == nullptr) {
        outError = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(window->mWindow, window->mContext) != 0) {
        outError = std::string("cannot make the OpenGL context current: ") + SDL_GetError();
        return nullptr;
    }
    // Needs the current context, because the swap interval belongs to it.
    window->ApplySettings();
    window->UpdateScreenSize();
    return window;
}

// Tears down in reverse order of creation: context, window, video subsystem, then the environment
// variable. The null checks and flags skip steps that Open did not reach.
Window::~Window() {
    if (mContext != nullptr) {
        SDL_GL_DeleteContext(mContext);
    }
    if (mWindow != nullptr) {
        SDL_DestroyWindow(mWindow);
    }
    if (mVideoStarted) {
        SDL_EnableScreenSaver();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (mDriverChanged) {
        if (mPreviousDriver) {
            setenv(kDriverVariable, mPreviousDriver->c_str(), 1);
        } else {
            unsetenv(kDriverVariable);
        }
    }
}

glm::ivec2 Window::DrawableSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(mWindow, &width, &height);
    return {width, height};
}

void Window::ApplySettings() {
    const bool vsync = ApplicationSettings::Vsync();
    // An empty mAppliedVsync differs from both true and false, so the first call applies the
    // setting; later calls reach SDL only after a change.
    if (!mOffscreen && mAppliedVsync != vsync) {
        mAppliedVsync = vsync;
        // The value is remembered even when SDL refuses it, so a system without vsync gets one log
        // line per change and not one per frame. A refusal to turn vsync off is not logged.
        if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0 && vsync) {
            Log::Info("Window: no vsync here; frames are paced by the clock");
        }
    }
    const bool keepScreenOn = ApplicationSettings::KeepScreenOn();
    // Works like the vsync check: the empty optional forces the first call through, and after that
    // only a change reaches SDL.
    if (mAppliedKeepScreenOn != keepScreenOn) {
        mAppliedKeepScreenOn = keepScreenOn;
        if (keepScreenOn) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    }
}

void Window::UpdateScreenSize() {
    const glm::ivec2 size = DrawableSize();
    // A drawable with a zero side is ignored, so Screen keeps its last usable size.
    if (size.x > 0 && size.y > 0) {
        Screen::SetSize(size.x, size.y);
    }
}

glm::vec2 Window::MouseToScreen(int x, int y) const {
    // Window coordinates (top-left origin, points) to drawable pixels with the
    // origin at the bottom-left, at the centre of the pixel under the mouse.
    int windowWidth = 1;
    int windowHeight = 1;
    SDL_GetWindowSize(mWindow, &windowWidth, &windowHeight);
    const glm::vec2 drawable(DrawableSize());
    // The ratio of pixels to points is above 1 on high-density displays. The floor of 1 prevents a
    // division by zero.
    const glm::vec2 scale = drawable / glm::vec2(std::max(windowWidth, 1), std::max(windowHeight, 1));
    // With a 540x960 window and a 1080x1920 drawable the scale is 2, so mouse (0, 0) becomes (1,
    // 1919), near the top-left corner in bottom-left coordinates.
    return {(static_cast<float>(x) + 0.5f) * scale.x, drawable.y - (static_cast<float>(y) + 0.5f) * scale.y};
}

// SDL gives touches as fractions of the window, so no point-to-pixel scale is needed. On a
// 1080x1920 drawable, touch (0.25, 0.25) becomes (270, 1440).
glm::vec2 Window::TouchToScreen(float x, float y) const {
    const glm::vec2 drawable(DrawableSize());
    return {x * drawable.x, (1.0f - y) * drawable.y};
}

bool Window::PumpEvents(PointerRouter* router) {
    ApplySettings();
    // A close request only clears this flag; the rest of the queue is still handled before the
    // function returns.
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                open = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                ApplicationEvents::RaisePause(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                ApplicationEvents::RaisePause(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                mMinimized = true;
                ApplicationEvents::RaisePause(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                mMinimized = false;
                ApplicationEvents::RaisePause(false);
                // The size is read again here as well, so Screen is up to date once the window is
                // back.
                UpdateScreenSize();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                UpdateScreenSize();
                break;
            default:
                break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            ApplicationEvents::RaisePause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            ApplicationEvents::RaisePause(false);
            break;
        case SDL_APP_LOWMEMORY:
            ApplicationEvents::RaiseLowMemory();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A press is taken only while neither pointer is held, so a second pointer cannot
            // start a press in the middle of a drag. Mouse events that SDL made from a touch are
            // dropped by their device id.
            if (router != nullptr && event.button.button == SDL_BUTTON_LEFT &&
                event.button.which != SDL_TOUCH_MOUSEID && !mFingerHeld && !mMouseHeld) {
                mMouseHeld = true;
                router->PressAt(MouseToScreen(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion without a held button is not forwarded, so the router hears no hovering.
            if (router != nullptr && mMouseHeld) {
                router->MoveTo(MouseToScreen(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // Releases count only after a press that was forwarded, which keeps the router's
            // presses and releases in pairs.
            if (router != nullptr && event.button.button == SDL_BUTTON_LEFT && mMouseHeld) {
                mMouseHeld = false;
                router->Release(MouseToScreen(event.button.x, event.button.y));
            }
            break;
        case SDL_FINGERDOWN:
            if (router != nullptr && !mFingerHeld && !mMouseHeld) {
                mFingerHeld = true;
                // Remembers which finger began the press, so moves and lifts of other fingers are
                // ignored until this one is lifted.
                mFinger = static_cast<long long>(event.tfinger.fingerId);
                router->PressAt(TouchToScreen(event.tfinger.x, event.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (router != nullptr && mFingerHeld &&
                static_cast<long long>(event.tfinger.fingerId) == mFinger) {
                router->MoveTo(TouchToScreen(event.tfinger.x, event.tfinger.y));
            }
            break;
        case SDL_FINGERUP:
            if (router != nullptr && mFingerHeld &&
                static_cast<long long>(event.tfinger.fingerId) == mFinger) {
                mFingerHeld = false;
                router->Release(TouchToScreen(event.tfinger.x, event.tfinger.y));
            }
            break;
        default:
            break;
        }
    }
    return open;
}

void Window::Present() {
    SDL_GL_SwapWindow(mWindow);
}

} // namespace rr
