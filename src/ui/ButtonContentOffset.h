#pragma once
// ButtonContentOffset: a button whose content (its direct children, as they were when the
// component was created) sinks by `offset` while a finger holds it, so the press is felt.
//
// The content moves only when the press begins on an interactable button, and the release puts
// back exactly what the press moved: a button switched off or on while held (a screen closing
// under the finger) never leaves its content displaced, and neither does a button that is
// deactivated before the finger comes up. A child with a rectangle moves its anchored position
// (what the interface lays out); any other child its node's local position.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/ui/Selectable.h"

namespace game {

class ButtonContentOffset : public engine::Component, public engine::ui::PointerHandler {
public:
    engine::Vec2 offset{0, -12};

    void OnPointerDown(const engine::ui::PointerEvent& e) override;
    void OnPointerUp(const engine::ui::PointerEvent& e) override;

    // True while the content is displaced.
    bool IsOffset() const { return _applied; }

    static void Describe();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Move(const engine::Vec2& by);
    void Restore();

    std::vector<engine::Ref<engine::SceneObject>> _childs;
    engine::Ref<engine::ui::Button> _button;
    bool _applied = false;
    engine::Vec2 _appliedOffset{0, 0};  // what the press moved, in case `offset` changes while held
};

}  // namespace game
