#pragma once
// PlayerPlace: a fixed spot on the ice where a player stands and where the puck can be caught.
// It has an orbit centre around which the puck spins, a grab radius, a ring drawn on the ice,
// and designer events for grab and release.
#include <string>

#include "actors/Player.h"
#include "engine/Component.h"
#include "engine/DesignerEvent.h"

namespace engine {
class MeshRenderer;
class SphereCollider;
class ParticleSystem;
}  // namespace engine

namespace game {

class PlayerPlace : public engine::Component {
public:
    engine::Ref<Player> player;
    engine::Ref<engine::SceneObject> orbitCore;
    engine::Ref<engine::SceneObject> orbitRing;
    engine::Ref<engine::MeshRenderer> ringRenderer;
    engine::Ref<engine::SphereCollider> volume;
    std::string orbitRingMat;
    std::string canGrabOrbitRingMat;
    float grabRadius = 4;
    float grabLineRadius = 3.2f;
    float grabLineWidth = 1;
    engine::Ref<engine::ParticleSystem> grabEffect;
    engine::DesignerEvent<> grabEvent;
    engine::DesignerEvent<> releaseEvent;
};

}  // namespace game
