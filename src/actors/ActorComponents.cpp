#include "actors/ActorComponents.h"

#include "actors/GoalTextEffect.h"
#include "engine/data/ComponentRegistry.h"

namespace game {

void RegisterActorComponents() {
    auto& r = engine::data::ComponentRegistry::Get();
    r.Add<GoalTextEffect>("GoalTextEffect").Operation("PlayGoalEffect", &GoalTextEffect::PlayGoalEffect);
}

}  // namespace game
