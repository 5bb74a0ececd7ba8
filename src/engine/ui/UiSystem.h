#pragma once
// UiSystem: the user interface's part of every frame. Installed on the loop, it runs at the
// start of each frame, after the frame's touches are taken and before any component updates:
//   1. layout: every enabled canvas is laid out for the current screen (Camera::ScreenWidth/
//      Height) — each element's rectangle in pixels, its inherited alpha and interactable
//      state, and its drawing order (tree order: parents before children, siblings in order);
//   2. presses: a touch that begins goes to the frontmost element that takes presses under it
//      and from there to the nearest pointer handlers (buttons, toggles); when it ends the
//      handlers hear it come up, and click if it came up over them.
// The input's "is the pointer over the interface" test is answered from the same layout, so a
// press on a button never throws the puck.
#include <vector>

#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Loop;
struct DrawList;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;

class UiSystem {
public:
    // Hooks the interface into `loop` (its frame-start phase) and into the input's UI test.
    static void Install(Loop& loop);

    // The two steps of the frame, for the loop (and tests that step them alone).
    static void Layout();
    static void DispatchTouches();

    // True when a press at `screen` (pixels) lands on the interface.
    static bool IsOverUi(const Vec2& screen);
    // The frontmost element taking presses at `screen`, or nullptr.
    static RectTransform* Hit(const Vec2& screen);

    // Appends the interface's triangles to the frame (after the 3D scene, in canvas order).
    static void AppendTo(DrawList& out);

    // The number of the latest layout pass.
    static std::uint64_t LayoutPass();
    // True when `rect` was placed by the latest layout pass.
    static bool IsLaidOut(const RectTransform& rect) { return rect.LaidOutPass() == LayoutPass() && LayoutPass() != 0; }

    // Forgets fingers held down (tests, a new session).
    static void Reset();

private:
    static void LayoutBranch(RectTransform& rect, const Rect& parentRect, const Affine2& parentToScreen, float alpha,
                             bool interactable, bool blocks, int& order);
};

}  // namespace engine::ui
