#pragma once
// ParticleEffectOnTrigger: plays an effect with a light haptic when anything enters its
// trigger (a coin's sparkle, a key's flash). The effect is first taken out of its parent, so it
// plays to its end even when the thing it belonged to disappears at once.
#include "engine/Component.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

namespace game {

class ParticleEffectOnTrigger : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> effect;

    static void Describe();

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
