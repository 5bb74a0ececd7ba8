#pragma once
// GoalTextEffect: the "GOAL!" text of a stage. It brings in the packaged "GoalText" template as
// its child when created and plays it when a goal, a boss kill or a skip ends the level.
#include "engine/Component.h"

namespace engine {
class Animator;
}

namespace game {

class GoalTextEffect : public engine::Component {
public:
    static constexpr const char* TEMPLATE_NAME = "GoalText";
    static constexpr const char* GOAL_TRIGGER = "SetGoal";

    void PlayGoalEffect();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::Animator> _animator;
};

}  // namespace game
