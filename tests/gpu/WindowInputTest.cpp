// The window's events as the game reads them: a click or a finger is a touch at the right pixel
// (from the bottom left, as the camera counts), Escape is the back key, closing is quitting.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/Camera.h"
#include "engine/input/Input.h"
#include "gpu/OffscreenGl.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using testsupport::OffscreenGl;

// Feeds made-up SDL events through the real window and checks what the game's input then reports.
// A test pushes events onto SDL's queue, Frame has the window drain them and opens a new input
// frame, and the assertions read Input or the quit flag. Those and the queue are static or global
// state that outlives a test, so SetUp clears all three before each one.
class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OffscreenGl::Get().Ready()) << OffscreenGl::Get().Why();
        Input::Reset();
        engine::Application::ResetQuit();
        // Events still queued from earlier would otherwise be read by the first Frame and could
        // show up as extra touches.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        Input::Reset();
        engine::Application::ResetQuit();
    }
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    // Fills the button member of the SDL_Event union, so it suits button-down and button-up types
    // only; y counts from the top, as in SDL.
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // Polling comes before BeginFrame, and the tests rely on an event pushed beforehand showing in
    // this same frame.
    void Frame() {
        OffscreenGl::Get().Window().PollEvents();
        Input::BeginFrame(_time += 1.0 / 60);
    }
    int Height() const { return OffscreenGl::Get().Window().DrawableHeight(); }
    // GoogleTest builds a new fixture for each test, so the first frame is at 1/60 s.
    double _time = 0;
};

TEST_F(WindowInputTest, AClickIsATouchThatBeginsHoldsAndEndsAtItsPixel) {
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 10);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, static_cast<float>(Height() - 20));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_NE(Input::GetTouch(0).phase, TouchPhase::Began);  // holding is not another tap
    Push(Mouse(SDL_MOUSEBUTTONUP, 12, 20));
    Frame();
    // The ended touch is still counted for one frame, so the game can see the release; the next
    // frame drops it.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    // Other buttons do nothing.
    SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    right.button.button = SDL_BUTTON_RIGHT;
    Push(right);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(WindowInputTest, AFingerIsATouchAtItsShareOfTheWindow) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;  // SDL counts from the top
    Push(e);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    float w = static_cast<float>(OffscreenGl::Get().Window().DrawableWidth());
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 0.25f * w);
    // 0.75 from the top is 0.25 from the bottom: a height of 64 gives y = 16.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 0.25f * static_cast<float>(Height()));
}

TEST_F(WindowInputTest, EscapeIsTheBackKeyAndClosingTheWindowQuits) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    Push(key);
    // Push took its event by value, so the press already queued keeps repeat 0.
    key.key.repeat = 1;  // held down: the same press
    Push(key);
    Frame();
    EXPECT_EQ(Input::TakeBackKeyPresses().size(), 1u);
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frame();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(WindowInputTest, AResizedWindowGivesTheCameraItsNewSizeAndClicksFollow) {
    engine::Window& window = OffscreenGl::Get().Window();
    SDL_Window* handle = SDL_GL_GetCurrentWindow();
    ASSERT_NE(handle, nullptr);
    SDL_SetWindowSize(handle, 90, 160);
    Frame();
    EXPECT_EQ(window.DrawableWidth(), 90);
    EXPECT_EQ(window.DrawableHeight(), 160);
    EXPECT_EQ(engine::Camera::ScreenWidth(), 90);
    EXPECT_EQ(engine::Camera::ScreenHeight(), 160);
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 30, 40));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    // 160 - 40 = 120; the old height would give another y.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 120);  // from the new bottom
    // The window is shared through OffscreenGl, so 90 by 160 would otherwise carry over to later
    // tests.
    SDL_SetWindowSize(handle, 64, 64);
    Frame();
    EXPECT_EQ(window.DrawableWidth(), 64);
}

}  // namespace
