/*
 * Fills the component registry with the actor types, so that scene data can name them by their
 * type strings. Most classes bind their own members in a Describe function, while GoalTextEffect
 * is added in place with a single operation. It has to run before a scene that uses these types is
 * instantiated.
 */
#include "actors/ActorComponents.h"

#include "actors/CameraMovement.h"
#include "actors/CelebrationEffects.h"

#include "actors/CollisionEvents.h"
#include "actors/Disk.h"
#include "actors/DiskPrediction.h"
#include "actors/GoalTextEffect.h"
#include "actors/IceHole.h"
#include "actors/LookAtObject.h"
#include "actors/ParticleEffectOnTrigger.h"
#include "actors/Player.h"
#include "actors/PlayerPlace.h"
#include "actors/Teleport.h"
#include "actors/TowardsCamera.h"
#include "engine/data/ComponentRegistry.h"

namespace game {

void RegisterActorComponents() {
    CameraMovement::Describe();
    auto& r = engine::data::ComponentRegistry::Get();
    r.Add<GoalTextEffect>("GoalTextEffect").Operation("PlayGoalEffect", &GoalTextEffect::PlayGoalEffect);
    Disk::Describe();
    DiskPrediction::Describe();
    Player::Describe();
    PlayerPlace::Describe();
    LookAtObject::Describe();
    TowardsCamera::Describe();
    Teleport::Describe();
    IceHole::Describe();
    CollisionEvents::Describe();
    ParticleEffectOnTrigger::Describe();
    CelebrationEffects::Describe();
}

}  // namespace game
