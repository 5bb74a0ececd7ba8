#pragma once
// Panel: every screen, button group, icon and counter that is shown and hidden. Showing
// activates the element and plays its entry animation; hiding plays the exit animation and then
// deactivates it. Fade (the canvas group's alpha), zoom (the rectangle's local scale) and slide
// (the rectangle's anchored position, in from or out to one side) can be combined, each with its
// own offset inside the animation and its own eases.
//
// One animation at a time: a show or hide first finishes whatever show or hide is still running
// (its end events are raised, a hide deactivates), then starts its own. All of a panel's tweens
// carry its identity number as text, so callers may also stop them by that id.
//
// Timing. An animated show applies its start values when called, even during its delay, but
// activates the object only when the sequence starts; a hide leaves the object active until its
// sequence completes. The canvas group is not interactable while either runs, and becomes
// interactable again only at the end of a show. A panel without animation flags shows and hides
// within the call. Events: onShowStart / onHideStart when asked, onShowEnd / onHideEnd at the end.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/DesignerEvent.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

namespace game {

class Panel : public engine::Component {
public:
    // Flags: any combination.
    enum class AnimationType : std::int32_t { None = 0, Fade = 1, Zoom = 2, Slide = 4 };
    enum class SlideDirection : std::int32_t { Top = 0, Right = 1, Bottom = 2, Left = 3 };
    // Flags: the zoom starts (show) or ends (hide) at twice the resting scale instead of zero.
    enum class ZoomReverseType : std::int32_t { None = 0, Show = 1, Hide = 2 };

    // Whose size gives the slide distance (usually the screen's rectangle).
    engine::Ref<engine::ui::RectTransform> relativeTransform;
    // What is scaled and moved.
    engine::Ref<engine::ui::RectTransform> rectTransform;
    // What is faded and switched interactable.
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    // The shown position and scale, as laid out; never written at run time.
    engine::Vec2 initAnchorPosition{0, 0};
    engine::Vec3 initScale{1, 1, 1};
    AnimationType animationType = AnimationType::None;  // flags
    float showDuration = 0.5f;
    float hideDuration = 0.5f;
    float showDelay = 0;
    float hideDelay = 0;
    float fadeTimeShift = 0;
    engine::Ease fadeShowEaseType = engine::Ease::Linear;
    engine::Ease fadeHideEaseType = engine::Ease::Linear;
    float zoomTimeShift = 0;
    engine::Ease zoomShowEaseType = engine::Ease::Linear;
    engine::Ease zoomHideEaseType = engine::Ease::Linear;
    ZoomReverseType zoomReverseType = ZoomReverseType::None;  // flags
    float slideTimeShift = 0;
    SlideDirection direction = SlideDirection::Top;
    engine::Ease slideShowEaseType = engine::Ease::Linear;
    engine::Ease slideHideEaseType = engine::Ease::Linear;
    engine::DesignerEvent<> onShowStart;
    engine::DesignerEvent<> onShowEnd;
    engine::DesignerEvent<> onHideStart;
    engine::DesignerEvent<> onHideEnd;

    bool IsFade() const;
    bool IsZoom() const;
    bool IsSlide() const;
    bool IsNone() const;
    engine::Vec3 ReverseScale() const { return initScale * 2.0f; }
    // The panel's own object is active, whatever its parents are.
    bool IsShown() const;
    // The id every show and hide tween of this panel carries.
    std::string TweenId() const;

    // `immediately`: no delay and no duration; otherwise the panel's own delay and duration.
    void Show(bool immediately);
    void Hide(bool immediately);
    void Show(float delay, float duration);
    void Hide(float delay, float duration);
    // Show(false) / Hide(false), for bindings that pass no argument.
    void ShowAnimated() { Show(false); }
    void HideAnimated() { Hide(false); }

    // Removes what code added to the four events; what the scene data binds stays.
    void RemoveAllListeners();

    // The single tweens the animations are made of (frame clock, the default ease).
    engine::Tween FadeAnimation(float endValue, float duration);
    engine::Tween ZoomAnimation(const engine::Vec3& endValue, float duration);
    engine::Tween SlideAnimation(const engine::Vec2& endValue, float duration);

    // The resting position moved by the size of relativeTransform's rectangle towards
    // `slideDirection`; (0, 0) for a value that is not a direction.
    engine::Vec2 GetOffscreenPosition(SlideDirection slideDirection) const;

    static void Describe();

private:
    void SetAlpha(float alpha);
    void SetInteractable(bool interactable);
    void SetScale(const engine::Vec3& scale);
    void SetAnchoredPosition(const engine::Vec2& position);
};

}  // namespace game
