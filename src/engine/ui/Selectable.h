#pragma once
// What a press does in the user interface. A press goes to the element under the finger that
// is in front and takes presses (see Graphic::raycastTarget), then up the tree to the nearest
// object with a PointerHandler: every handler there hears the finger go down, come up, and —
// when it comes up still over that object — the click.
//
// Button: a click while interactable (its own flag and its canvas groups') raises `onClick`;
// while held its target graphic is shown darker (its own colour is left as it is).
// A held button or toggle also sinks under the finger: it shrinks to `pressScale` and springs
// back, a little past its size and home, when let go. Both are tweens of its node's scale on
// the frame clock, linked to the object, so a press costs two tweens and a frame nothing.
// Toggle: a click while interactable flips `isOn`, raises `onValueChanged` and shows its
// `graphic` (a check mark) only while on.
#include <functional>

#include "engine/Component.h"
#include "engine/DesignerEvent.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"

namespace engine::ui {

class Graphic;

struct PointerEvent {
    int fingerId = 0;
    Vec2 position{0, 0};  // screen pixels, origin bottom left
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
};

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // shown darker while pressed (optional); its colour is kept
    float pressedTint = 0.8f;    // the shown red, green and blue are scaled by this while held
    float pressScale = 0.92f;    // its scale while held, times its own (1: it does not move)

    static constexpr float PRESS_SECONDS = 0.08f;    // shrinking under the finger
    static constexpr float RELEASE_SECONDS = 0.3f;   // springing back

    // Its own flag and every canvas group above it.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    // Heard at every click a button or toggle takes, before what the click does (the game's
    // click sound). One listener for the whole interface; an empty function is none. Main thread.
    static void SetClickListener(std::function<void(Selectable&)> listener);

protected:
    void OnDisable() override;
    // Tells the click listener; called by the kinds of selectable when they take a click.
    void NotifyClick();

private:
    void Tint(bool pressed);
    void Sink(bool pressed);
    bool _pressed = false;
    Ref<Graphic> _tinted;  // the graphic darkened by the press under way
    Tween _pressMotion;    // the shrink or the spring back under way
    Vec3 _restScale{1, 1, 1};  // its scale before the press moved it
};

class Button : public Selectable {
public:
    DesignerEvent<> onClick;
    void OnPointerClick(const PointerEvent& e) override;
    // Presses the button as a finger would (tools and the headless player).
    void Press();
};

class Toggle : public Selectable {
public:
    bool isOn = false;
    Ref<Graphic> graphic;  // shown while on
    DesignerEvent<bool> onValueChanged;

    void OnPointerClick(const PointerEvent& e) override;
    // Sets the state; raises onValueChanged when it changes, unless `notify` is false.
    void SetIsOn(bool on, bool notify = true);

protected:
    void Start() override;
};

}  // namespace engine::ui
