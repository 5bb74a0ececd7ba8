#pragma once
// DestructableObstacle: an obstacle that breaks when the puck hits it. Its effect, if any, is
// taken off the obstacle before it goes, so it plays out where the obstacle stood.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class DestructableObstacle : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> effectOnDestruct;

    void OnCollisionEnter(const engine::Collision& collision) override;

    static void Describe();
};

}  // namespace game
