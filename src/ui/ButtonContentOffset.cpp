/*
 * Shifts a button's direct children while it is pressed and shifts them back afterwards. Awake
 * collects the children, OnPointerDown moves them, and both the release and a deactivation go
 * through Restore, which undoes a press at most once.
 */
#include "ui/ButtonContentOffset.h"

#include "engine/Node.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace game {

void ButtonContentOffset::Awake() {
    _button = GetComponent<engine::ui::Button>();
    _childs.clear();
    for (engine::Node* child : GetNode().Children()) _childs.emplace_back(&child->Owner());
}

void ButtonContentOffset::OnPointerDown(const engine::ui::PointerEvent&) {
    // `_applied` turns a second press before the release into a no-op, so shifts cannot add up.
    if (_applied || !_button || !_button->IsInteractable()) return;
    _appliedOffset = offset;
    _applied = true;
    Move(_appliedOffset);
}

void ButtonContentOffset::OnPointerUp(const engine::ui::PointerEvent&) { Restore(); }

// A button deactivated under the finger hears no release.
void ButtonContentOffset::OnDisable() { Restore(); }

void ButtonContentOffset::Restore() {
    if (!_applied) return;
    _applied = false;
    // Adds the opposite offset instead of writing back a stored position: with (0, -12), a child
    // at y 50 sinks to 38 and returns to 50.
    Move(-_appliedOffset);
}

void ButtonContentOffset::Move(const engine::Vec2& by) {
    for (const auto& ref : _childs) {
        engine::SceneObject* child = ref.Get();
        if (!child) continue;
        if (auto* rect = child->GetComponent<engine::ui::RectTransform>()) {
            rect->anchoredPosition += by;
        } else {
            engine::Node& node = child->GetNode();
            node.SetLocalPosition(node.LocalPosition() + engine::Vec3(by.x, by.y, 0));
        }
    }
}

void ButtonContentOffset::Describe() {
    engine::data::ComponentRegistry::Get().Add<ButtonContentOffset>("ButtonContentOffset").Field("offset",
                                                                                                  &ButtonContentOffset::offset);
}

}  // namespace game
