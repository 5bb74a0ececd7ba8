/*
 * Plays a panel's entry and exit as one tween sequence built from a fade, a zoom and a slide, as
 * the flags in animationType ask. The bool overloads of Show and Hide only pick delay and
 * duration; the float overloads finish the sequence running under TweenId, raise the start event,
 * build the new sequence and leave activation, input and the end event to its callbacks. Without
 * flags no sequence is made. The slide's distance comes from RectOf, which needs no layout pass.
 */
#include "ui/Panel.h"

#include <spdlog/spdlog.h>

#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "util/EnumExtensions.h"

namespace game {

using engine::Vec2;
using engine::Vec3;
using engine::ui::Rect;
using engine::ui::RectTransform;

namespace {

// A rectangle's size is asked for before the first layout and while the panel is hidden (and so
// not laid out), so it is worked out from the anchors up the tree rather than read from the
// last layout pass. A canvas's rectangle is the screen in canvas units.
Rect RectOf(const RectTransform& rt) {
    engine::SceneObject& o = rt.GetSceneObject();
    // The climb ends at the first canvas, which is why it is looked for before any parent. With a
    // 1920 by 1080 screen and a scale factor of 2 the result is 960 by 540 canvas units.
    if (const auto* canvas = o.GetComponent<engine::ui::Canvas>()) {
        int w = engine::Camera::ScreenWidth(), h = engine::Camera::ScreenHeight();
        float s = canvas->ScaleFactor(w, h);
        return {{0, 0}, {static_cast<float>(w) / s, static_cast<float>(h) / s}};
    }
    engine::Node* parent = o.GetNode().Parent();
    const RectTransform* parentRect = parent ? parent->Owner().GetComponent<RectTransform>() : nullptr;
    return rt.LocalRect(parentRect ? RectOf(*parentRect) : Rect{});
}

// Eases come from the scene data; a number that names no curve would make the tween throw in
// the middle of a frame, so it plays linearly instead.
engine::Ease Checked(engine::Ease ease, const engine::Component& owner) {
    if (engine::IsValidEase(ease)) return ease;
    spdlog::warn("Panel {}: ease {} is not an ease, using Linear", owner.Name(), static_cast<int>(ease));
    return engine::Ease::Linear;
}

}  // namespace

bool Panel::IsFade() const { return Korvex::Extensions::IsFlagSet(animationType, AnimationType::Fade); }
bool Panel::IsZoom() const { return Korvex::Extensions::IsFlagSet(animationType, AnimationType::Zoom); }
bool Panel::IsSlide() const { return Korvex::Extensions::IsFlagSet(animationType, AnimationType::Slide); }
// Asks the three tests rather than comparing with None, so a value holding only an unknown bit,
// such as 8, also counts as no animation and takes the path without a sequence.
bool Panel::IsNone() const { return !IsFade() && !IsZoom() && !IsSlide(); }

// Follows the object's own switch and not the animation: a hidden panel still reads false during a
// show's delay, and a hiding one reads true until its sequence completes.
bool Panel::IsShown() const { return GetSceneObject().ActiveSelf(); }

std::string Panel::TweenId() const { return std::to_string(GetInstanceId()); }

void Panel::Show(bool immediately) {
    if (immediately) Show(0.0f, 0.0f);
    else Show(showDelay, showDuration);
}

void Panel::Hide(bool immediately) {
    if (immediately) Hide(0.0f, 0.0f);
    else Hide(hideDelay, hideDuration);
}

void Panel::Show(float delay, float duration) {
    // Comes first because completing the old sequence writes its end values and runs its
    // callbacks; done later, it would overwrite the start values set below.
    engine::Tweens::Kill(TweenId(), true);
    onShowStart.Invoke();
    if (IsNone()) {
        onShowEnd.Invoke();
        GetSceneObject().SetActive(true);
        return;
    }
    engine::Sequence sequence = engine::Tweens::NewSequence();
    if (IsFade()) {
        // The tween reads its starting point through its getter, so without this a panel already
        // at alpha 1 would fade from 1 to 1.
        SetAlpha(0);
        sequence.Insert(fadeTimeShift, FadeAnimation(1, duration).SetEase(Checked(fadeShowEaseType, *this)));
    }
    if (IsZoom()) {
        bool reverse = Korvex::Extensions::IsFlagSet(zoomReverseType, ZoomReverseType::Show);
        SetScale(reverse ? ReverseScale() : Vec3(0));
        // The shift is the tween's place in the sequence and does not shorten it: with a duration
        // of 0.5, a fade shift of 0 and a zoom shift of 0.2, the fade runs from 0 to 0.5 and the
        // zoom from 0.2 to 0.7, where the sequence ends.
        sequence.Insert(zoomTimeShift, ZoomAnimation(initScale, duration).SetEase(Checked(zoomShowEaseType, *this)));
    }
    if (IsSlide()) {
        SetAnchoredPosition(GetOffscreenPosition(direction));
        sequence.Insert(slideTimeShift,
                        SlideAnimation(initAnchorPosition, duration).SetEase(Checked(slideShowEaseType, *this)));
    }
    // Linked to the panel: a destroyed panel's sequence stops without calling back into it.
    sequence.SetDelay(delay)
        .SetId(TweenId())
        .SetLink(*this)
        .OnStart([this] {
            GetSceneObject().SetActive(true);
            SetInteractable(false);
        })
        .OnComplete([this] {
            onShowEnd.Invoke();
            SetInteractable(true);
        });
}

// Does not ask whether the panel is shown: a second Hide during a running one finishes the first,
// raising its onHideEnd, then runs and raises the events again.
void Panel::Hide(float delay, float duration) {
    engine::Tweens::Kill(TweenId(), true);
    onHideStart.Invoke();
    if (IsNone()) {
        onHideEnd.Invoke();
        GetSceneObject().SetActive(false);
        return;
    }
    engine::Sequence sequence = engine::Tweens::NewSequence();
    // Fade and zoom set no start value here and leave from the current alpha and scale, unlike the
    // slide below, which is put back at its resting position first.
    if (IsFade())
        sequence.Insert(fadeTimeShift, FadeAnimation(0, duration).SetEase(Checked(fadeHideEaseType, *this)));
    if (IsZoom()) {
        bool reverse = Korvex::Extensions::IsFlagSet(zoomReverseType, ZoomReverseType::Hide);
        sequence.Insert(zoomTimeShift, ZoomAnimation(reverse ? ReverseScale() : Vec3(0), duration)
                                           .SetEase(Checked(zoomHideEaseType, *this)));
    }
    if (IsSlide()) {
        Vec2 target = GetOffscreenPosition(direction);
        SetAnchoredPosition(initAnchorPosition);
        sequence.Insert(slideTimeShift, SlideAnimation(target, duration).SetEase(Checked(slideHideEaseType, *this)));
    }
    sequence.SetDelay(delay)
        .SetId(TweenId())
        .SetLink(*this)
        .OnStart([this] { SetInteractable(false); })
        .OnComplete([this] {
            onHideEnd.Invoke();
            GetSceneObject().SetActive(false);
        });
}

// Clears the listeners of whoever added them, so other code waiting on this panel's events loses
// its own as well.
void Panel::RemoveAllListeners() {
    onShowStart.RemoveAllListeners();
    onShowEnd.RemoveAllListeners();
    onHideStart.RemoveAllListeners();
    onHideEnd.RemoveAllListeners();
}

// The targets are held by reference, so a tween whose group or rectangle has gone does nothing.
engine::Tween Panel::FadeAnimation(float endValue, float duration) {
    engine::Ref<engine::ui::CanvasGroup> group = canvasGroup;
    return engine::Tweens::To([group] { return group ? group->alpha : 0.0f; },
                              [group](float a) {
                                  if (group) group->alpha = a;
                              },
                              endValue, duration);
}

engine::Tween Panel::ZoomAnimation(const Vec3& endValue, float duration) {
    engine::Ref<RectTransform> rect = rectTransform;
    return engine::Tweens::To([rect] { return rect ? rect->GetNode().LocalScale() : Vec3(0); },
                              [rect](Vec3 s) {
                                  if (rect) rect->GetNode().SetLocalScale(s);
                              },
                              endValue, duration);
}

engine::Tween Panel::SlideAnimation(const Vec2& endValue, float duration) {
    // Vec2 tweens are not snapped: the panel moves through fractions of a unit.
    engine::Ref<RectTransform> rect = rectTransform;
    return engine::Tweens::To([rect] { return rect ? rect->anchoredPosition : Vec2(0); },
                              [rect](Vec2 p) {
                                  if (rect) rect->anchoredPosition = p;
                              },
                              endValue, duration);
}

// Measured from initAnchorPosition and not from where the panel is now, so a call in mid-slide
// gives the same answer. With a resting position of (0, -50) and a relative rectangle of 1080 by
// 1920, Top gives (0, 1870) and Left gives (-1080, -50). Without a relativeTransform the size is
// zero and a slide covers no distance.
Vec2 Panel::GetOffscreenPosition(SlideDirection slideDirection) const {
    Vec2 size = relativeTransform ? RectOf(*relativeTransform).Size() : Vec2(0);
    switch (slideDirection) {
        case SlideDirection::Top: return initAnchorPosition + Vec2(0, size.y);
        case SlideDirection::Right: return initAnchorPosition + Vec2(size.x, 0);
        case SlideDirection::Bottom: return initAnchorPosition + Vec2(0, -size.y);
        case SlideDirection::Left: return initAnchorPosition + Vec2(-size.x, 0);
    }
    return Vec2(0);
}

void Panel::SetAlpha(float alpha) {
    if (canvasGroup) canvasGroup->alpha = alpha;
}

// Used by zoom and slide as well as fade, so a panel that never fades still needs a canvas group
// to block input while it moves; without one this does nothing.
void Panel::SetInteractable(bool interactable) {
    if (canvasGroup) canvasGroup->interactable = interactable;
}

void Panel::SetScale(const Vec3& scale) {
    if (rectTransform) rectTransform->GetNode().SetLocalScale(scale);
}

void Panel::SetAnchoredPosition(const Vec2& position) {
    if (rectTransform) rectTransform->anchoredPosition = position;
}

void Panel::Describe() {
    // The names are strings of their own, so renaming a member leaves them as they are. Show and
    // Hide are overloaded, and the casts pick the bool versions.
    engine::data::ComponentRegistry::Get()
        .Add<Panel>("Panel")
        .Field("relativeTransform", &Panel::relativeTransform)
        .Field("rectTransform", &Panel::rectTransform)
        .Field("canvasGroup", &Panel::canvasGroup)
        .Field("initAnchorPosition", &Panel::initAnchorPosition)
        .Field("initScale", &Panel::initScale)
        .Field("animationType", &Panel::animationType)
        .Field("showDuration", &Panel::showDuration)
        .Field("hideDuration", &Panel::hideDuration)
        .Field("showDelay", &Panel::showDelay)
        .Field("hideDelay", &Panel::hideDelay)
        .Field("fadeTimeShift", &Panel::fadeTimeShift)
        .Field("fadeShowEaseType", &Panel::fadeShowEaseType)
        .Field("fadeHideEaseType", &Panel::fadeHideEaseType)
        .Field("zoomTimeShift", &Panel::zoomTimeShift)
        .Field("zoomShowEaseType", &Panel::zoomShowEaseType)
        .Field("zoomHideEaseType", &Panel::zoomHideEaseType)
        .Field("zoomReverseType", &Panel::zoomReverseType)
        .Field("slideTimeShift", &Panel::slideTimeShift)
        .Field("direction", &Panel::direction)
        .Field("slideShowEaseType", &Panel::slideShowEaseType)
        .Field("slideHideEaseType", &Panel::slideHideEaseType)
        .Field("onShowStart", &Panel::onShowStart)
        .Field("onShowEnd", &Panel::onShowEnd)
        .Field("onHideStart", &Panel::onHideStart)
        .Field("onHideEnd", &Panel::onHideEnd)
        .Operation("Show", static_cast<void (Panel::*)(bool)>(&Panel::Show))
        .Operation("Hide", static_cast<void (Panel::*)(bool)>(&Panel::Hide))
        .Operation("ShowAnimated", &Panel::ShowAnimated)
        .Operation("HideAnimated", &Panel::HideAnimated)
        .Operation("RemoveAllListeners", &Panel::RemoveAllListeners);
}

}  // namespace game
