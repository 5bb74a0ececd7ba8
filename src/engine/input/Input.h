#pragma once
// Input: what the player's fingers, mouse and keys did, gathered by the platform (the window's
// event loop, or a headless run that stands in for a finger) and read by the game once per frame.
//
// The platform pushes events as they come; at the start of each frame the loop turns the ones
// pushed since the last frame into this frame's touches: a touch that went down shows the phase
// Began for exactly one frame, then Stationary (or Moved) while it is held, and Ended in the
// frame it lifts. The back key (Android back, Escape on a desktop) is kept as a list of presses
// with the game time at which the loop took them.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};  // screen pixels, origin at the bottom left
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Platform side.
    static void PushPointerDown(int fingerId, const Vec2& position);
    static void PushPointerMove(int fingerId, const Vec2& position);
    static void PushPointerUp(int fingerId, const Vec2& position);
    static void PushBackKey();
    // A whole tap (down now, up at the next frame), as a headless player taps.
    static void Tap(const Vec2& position);

    // Loop side: called at the start of every frame.
    static void BeginFrame(double gameTime);

    // Game side.
    static int TouchCount();
    static const Touch& GetTouch(int index);
    // Presses of the back key taken since the last call, with their game times.
    static std::vector<double> TakeBackKeyPresses();
    // True when the point lies over a user-interface element (a button, a panel). The UI sets
    // the test; without a UI nothing is over it.
    static bool IsPointerOverUi(const Vec2& position);
    static void SetPointerOverUiTest(std::function<bool(const Vec2&)> test);

    static void Reset();
};

// The request to end the program (the back key pressed twice, a window closed). The platform's
// loop reads it after each frame, saves and stops.
class Application {
public:
    static void Quit() { _quitRequested = true; }
    static bool IsQuitRequested() { return _quitRequested; }
    static void ResetQuit() { _quitRequested = false; }

private:
    static inline bool _quitRequested = false;
};

}  // namespace engine
