/*
 * Reacts to a trigger entry by detaching the linked effect, playing it and giving a haptic.
 */
#include "actors/ParticleEffectOnTrigger.h"

#include "core/Haptics.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void ParticleEffectOnTrigger::OnTriggerEnter(engine::Collider&) {
    engine::ParticleSystem* e = effect.Get();
    // Without an effect there is no haptic either; on a second entry the effect already has no
    // parent and simply plays again.
    if (!e) return;
    e->GetNode().SetParent(nullptr, true);
    e->Play();
    Haptics::LightImpact();
}

void ParticleEffectOnTrigger::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<ParticleEffectOnTrigger>("ParticleEffectOnTrigger")
        .Field("effect", &ParticleEffectOnTrigger::effect);
}

}  // namespace game
