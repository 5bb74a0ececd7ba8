#pragma once
// Tasks on the user interface's graphics and rectangles:
//   SetGraphicColor      a graphic's (image's, text's) colour becomes `value`;
//   GetAnchoredPosition  `storedValue` becomes the anchored position of the rectangle in
//                        `target` (a shared variable, so a tree can pass rectangles around);
//   SetAnchoredPosition  that rectangle's anchored position becomes `value`.
// The two position tasks take the target when they start; with none then (or none left) they
// log "RectTransform is null" and fail. Each succeeds after one update.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/bt/Task.h"
#include "engine/bt/Variables.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
class Graphic;
}

namespace game {

class SetGraphicColor : public engine::bt::Action {
public:
    engine::Ref<engine::ui::Graphic> target;
    engine::bt::Shared<engine::Color> value{engine::Color{1, 1, 1, 1}};

    engine::bt::TaskStatus OnUpdate() override;
    void OnReset() override;
};

class GetAnchoredPosition : public engine::bt::Action {
public:
    engine::bt::Shared<engine::Ref<engine::ui::RectTransform>> target;
    engine::bt::Shared<engine::Vec2> storedValue{engine::Vec2{0, 0}};

    void OnStart() override { _targetRectTransform = target.Get(); }
    engine::bt::TaskStatus OnUpdate() override;
    void OnReset() override;

private:
    engine::Ref<engine::ui::RectTransform> _targetRectTransform;
};

class SetAnchoredPosition : public engine::bt::Action {
public:
    engine::bt::Shared<engine::Ref<engine::ui::RectTransform>> target;
    engine::bt::Shared<engine::Vec2> value{engine::Vec2{0, 0}};

    void OnStart() override { _targetRectTransform = target.Get(); }
    engine::bt::TaskStatus OnUpdate() override;
    void OnReset() override;

private:
    engine::Ref<engine::ui::RectTransform> _targetRectTransform;
};

void RegisterGraphicTasks();

}  // namespace game
