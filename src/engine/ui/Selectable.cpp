#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/SceneObject.h"
#include "engine/SessionState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/tween/NodeTweens.h"

namespace engine::ui {

namespace {

std::function<void(Selectable&)> g_clickListener;
const SessionState::Member clickListenerStatics("Selectable click listener", SessionState::Stage::Engine,
                                                [] { g_clickListener = nullptr; });

}  // namespace

void Selectable::SetClickListener(std::function<void(Selectable&)> listener) { g_clickListener = std::move(listener); }

void Selectable::NotifyClick() {
    if (g_clickListener) g_clickListener(*this);
}

bool Selectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    for (const Node* n = &GetNode(); n; n = n->Parent())
        for (const CanvasGroup* group : n->Owner().GetComponents<CanvasGroup>())
            if (group->Enabled() && !group->interactable) return false;
    return true;
}

void Selectable::Tint(bool pressed) {
    if (pressed == _pressed) return;
    // Only the shown colour is darkened; the graphic keeps its intended one. The graphic tinted
    // at the press is the one let go, even if `targetGraphic` changed meanwhile.
    if (Graphic* held = _tinted.Get()) held->SetPressTint(1);
    _tinted = nullptr;
    if (!pressed) return;
    if (Graphic* g = targetGraphic.Get()) {
        g->SetPressTint(std::max(pressedTint, 0.0f));
        _tinted = g;
    }
}

void Selectable::Sink(bool pressed) {
    if (pressScale == 1) return;
    SceneObject& o = GetSceneObject();
    // Its own scale is read as a press begins and no spring back is under way: a quick second
    // press during the spring sinks from, and returns to, the scale it had before the first, and
    // a press held past its shrink returns to the scale it had before it.
    if (pressed && !_pressMotion.IsActive()) _restScale = o.GetNode().LocalScale();
    _pressMotion.Kill();
    const float sink = std::max(pressScale, 0.0f);
    if (pressed)
        _pressMotion = NodeTweens::Scale(o, _restScale * Vec3(sink, sink, 1), PRESS_SECONDS).SetEase(Ease::OutQuad);
    else
        _pressMotion = NodeTweens::Scale(o, _restScale, RELEASE_SECONDS).SetEase(Ease::OutBack);
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    Tint(true);
    Sink(true);
    _pressed = true;
}

void Selectable::OnPointerUp(const PointerEvent&) {
    if (!_pressed) return;
    Tint(false);
    Sink(false);
    _pressed = false;
}

void Selectable::OnDisable() {
    if (_pressed) OnPointerUp({});
    // A hidden button shows again at its own size, not caught halfway through its spring.
    if (_pressMotion.IsActive()) {
        _pressMotion.Kill();
        GetNode().SetLocalScale(_restScale);
    }
}

void Button::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    NotifyClick();
    onClick.Invoke();
}

void Button::Press() {
    PointerEvent e;
    OnPointerDown(e);
    OnPointerUp(e);
    OnPointerClick(e);
}

void Toggle::Start() {
    if (Graphic* g = graphic.Get()) g->GetSceneObject().SetActive(isOn);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    NotifyClick();
    SetIsOn(!isOn);
}

void Toggle::SetIsOn(bool on, bool notify) {
    bool changed = on != isOn;
    isOn = on;
    if (Graphic* g = graphic.Get()) g->GetSceneObject().SetActive(isOn);
    if (changed && notify) onValueChanged.Invoke(isOn);
}

}  // namespace engine::ui
