#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/SceneObject.h"
#include "engine/SessionState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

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

void Selectable::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    Tint(true);
    _pressed = true;
}

void Selectable::OnPointerUp(const PointerEvent&) {
    if (!_pressed) return;
    Tint(false);
    _pressed = false;
}

void Selectable::OnDisable() {
    if (_pressed) OnPointerUp({});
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
