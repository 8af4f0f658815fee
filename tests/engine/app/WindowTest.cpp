/*
 * Opens a real but offscreen Window and checks how it turns SDL events into engine state. A test
 * pushes events into SDL's queue and calls PumpEvents, which passes pointer input to the router
 * and raises pause and low-memory notices through ApplicationEvents. Pointer state is read only
 * after router.Dispatch(). Pause state, settings and the current router are shared by the whole
 * process, so they are put back after use.
 */
#include "engine/app/Window.h"

#include "engine/app/ApplicationEvents.h"
#include "engine/app/ApplicationSettings.h"
#include "engine/input/PointerRouter.h"
#include "engine/scene/Screen.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace rr {
namespace {

// Width and height differ, so a mix-up of the two axes would show in the size and position checks.
constexpr int kWidth = 64;
constexpr int kHeight = 96;

// SDL's own event queue stands in for the system: each test pushes what a
// user (or the phone) would cause and pumps the window once.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = Window::Open({.title = "window test", .width = kWidth, .height = kHeight, .offscreen = true},
                              error);
        ASSERT_NE(window, nullptr) << "offscreen window (SDL's offscreen driver with EGL): " << error;
        // Opening a window can queue events of its own; they are dropped so that a test's first
        // pump sees only what the test pushed.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        PointerRouter::SetCurrent(&router);
    }
    void TearDown() override {
        // A test may end while paused, and that state would otherwise carry over into the next
        // one.
        ApplicationEvents::RaisePause(false);
        // The router is a member of the fixture and is about to be destroyed, so it must not stay
        // current.
        PointerRouter::SetCurrent(nullptr);
    }

    // SDL copies the event into its queue, so the address of the parameter is enough. A result of
    // 1 means the event was queued; 0 means it was filtered out and a negative value is an error.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // SDL_Event is a union, and motion and button events lay out their fields differently, so the
    // position has to be written through the member that matches the type.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.which = which;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
            event.button.which = which;
        }
        return event;
    }
    // SDL gives touch positions as fractions of the window, from 0 to 1, not in pixels as for the
    // mouse.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    }
    static SDL_Event WindowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    }

    std::unique_ptr<Window> window;
    PointerRouter router;
};

TEST_F(WindowTest, OpensWithTheDrawableSizeInScreen) {
    EXPECT_EQ(window->DrawableSize(), glm::ivec2(kWidth, kHeight));
    EXPECT_EQ(Screen::Width(), kWidth);
    EXPECT_EQ(Screen::Height(), kHeight);
}

TEST_F(WindowTest, MouseDrivesThePointerWithTheOriginAtTheBottomLeft) {
    Push(Mouse(SDL_MOUSEMOTION, 5, 5)); // not held: no gesture, nothing to move
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    ASSERT_TRUE(window->PumpEvents(&router));
    router.Dispatch();
    EXPECT_TRUE(router.IsHeld());
    // Window coordinates count down from the top and the router's count up from the bottom. The
    // half points at the pixel's centre: x 10 becomes 10.5, and y 20 becomes 96 - 20.5 = 75.5.
    EXPECT_EQ(router.Position(), glm::vec2(10.5f, kHeight - 20.5f));

    Push(Mouse(SDL_MOUSEMOTION, 30, 40));
    ASSERT_TRUE(window->PumpEvents(&router));
    router.Dispatch();
    EXPECT_EQ(router.Position(), glm::vec2(30.5f, kHeight - 40.5f));

    // Released one pixel away from the last motion, which shows that the release brings its own
    // position along.
    Push(Mouse(SDL_MOUSEBUTTONUP, 31, 41));
    ASSERT_TRUE(window->PumpEvents(&router));
    router.Dispatch();
    EXPECT_FALSE(router.IsHeld());
    EXPECT_TRUE(router.WentUpThisFrame());
    EXPECT_EQ(router.Position(), glm::vec2(31.5f, kHeight - 41.5f));
}

TEST_F(WindowTest, TheFirstTouchDrivesThePointerAndOthersAreIgnored) {
    Push(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    Push(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));               // a second finger
    Push(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));             // moving it changes nothing
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID)); // SDL's mouse echo of a touch
    ASSERT_TRUE(window->PumpEvents(&router));
    router.Dispatch();
    EXPECT_TRUE(router.IsHeld());
    // A quarter of 64 is 16. A quarter down from the top leaves three quarters of 96, which is 72.
    // Had the mouse echo been accepted, the pointer would be near the top left corner.
    EXPECT_EQ(router.Position(), glm::vec2(0.25f * kWidth, 0.75f * kHeight));

    Push(Finger(SDL_FINGERUP, 8, 0.8f, 0.8f));
    Push(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    ASSERT_TRUE(window->PumpEvents(&router));
    router.Dispatch();
    EXPECT_TRUE(router.IsHeld()) << "lifting the second finger does not end the gesture";
    EXPECT_EQ(router.Position(), glm::vec2(0.5f * kWidth, 0.5f * kHeight));

    Push(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    ASSERT_TRUE(window->PumpEvents(&router));
    router.Dispatch();
    EXPECT_FALSE(router.IsHeld());
}

TEST_F(WindowTest, FocusAndMinimisingPauseAndLowMemoryIsPassedOn) {
    std::vector<bool> pauses;
    int lowMemory = 0;
    const auto pauseSubscription = ApplicationEvents::OnPause([&](bool paused) { pauses.push_back(paused); });
    const auto memorySubscription = ApplicationEvents::OnLowMemory([&] { ++lowMemory; });
    struct Step {
        SDL_Event event;
        bool paused;
    };
    SDL_Event lowMemoryEvent{};
    lowMemoryEvent.type = SDL_APP_LOWMEMORY;
    // Each step is pumped on its own, so the state after it is known. The low-memory event comes
    // while the window is minimised and must leave the pause as it is.
    const Step steps[] = {
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true}, {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false},
        {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), true},  {lowMemoryEvent, true},
        {WindowEvent(SDL_WINDOWEVENT_RESTORED), false},
    };
    for (const Step& step : steps) {
        Push(step.event);
        ASSERT_TRUE(window->PumpEvents(&router));
        EXPECT_EQ(ApplicationEvents::IsPaused(), step.paused);
    }
    // Five steps give four notices, because the low-memory step changes no pause state.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(lowMemory, 1);
    EXPECT_FALSE(window->IsMinimized());
}

// Both the quit event and the window's close event make the pump return false. The answer covers
// only the events of that pump, so the last call, with an empty queue, returns true again.
TEST_F(WindowTest, ClosingTheWindowEndsThePump) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(window->PumpEvents(&router));
    Push(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_FALSE(window->PumpEvents(&router));
    EXPECT_TRUE(window->PumpEvents(&router)) << "nothing pending: still open";
}

TEST_F(WindowTest, TheScreenSleepsOnlyWhenTheSettingsAllowIt) {
    EXPECT_FALSE(SDL_IsScreenSaverEnabled()) << "kept on by default";
    ApplicationSettings::SetKeepScreenOn(false);
    // A changed setting is handed to SDL while pumping, so each change needs a pump before SDL is
    // asked about the screen saver.
    ASSERT_TRUE(window->PumpEvents(&router));
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    ApplicationSettings::SetKeepScreenOn(true);
    ASSERT_TRUE(window->PumpEvents(&router));
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    // The settings outlive the fixture, so the defaults are restored for the tests that follow.
    ApplicationSettings::Reset();
}

} // namespace
} // namespace rr
