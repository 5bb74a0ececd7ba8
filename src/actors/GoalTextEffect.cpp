/*
 * Creates the text under its own node in Awake, so that the search among its children in Start can
 * find the text's animator; without an animator, playing the goal does nothing.
 */
#include "actors/GoalTextEffect.h"

#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/render/Animator.h"

namespace game {

void GoalTextEffect::Awake() {
    if (engine::SceneObject* text = engine::Assets::Get().Instantiate(TEMPLATE_NAME, &GetNode()))
        text->GetNode().SetLocalRotation(engine::QUAT_IDENTITY);
}

void GoalTextEffect::Start() { _animator = GetSceneObject().GetComponentInChildren<engine::Animator>(true); }

void GoalTextEffect::PlayGoalEffect() {
    if (engine::Animator* a = _animator.Get()) a->SetTrigger(GOAL_TRIGGER);
}

}  // namespace game
