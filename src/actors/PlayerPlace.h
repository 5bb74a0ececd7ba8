#pragma once
// PlayerPlace: a fixed spot on the ice where a player stands and where the puck can be caught.
// It has an orbit centre around which the puck spins, a grab radius, a ring drawn on the ice,
// and designer events for grab and release. The game logic measures the grab itself (the
// distance from the puck to orbitCore); `volume` only mirrors the ring for the scene.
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
    // Segments and offset of the ring the level manager builds for every place.
    static constexpr int RING_SEGMENTS = 64;
    static inline const engine::Vec3 RING_OFFSET{0, 0.01f, 0.1f};

    engine::Ref<Player> player;
    // Centre of the spin and of the grab test; the player figure is its first child.
    engine::Ref<engine::SceneObject> orbitCore;
    engine::Ref<engine::SceneObject> orbitRing;  // holds the ring mesh
    engine::Ref<engine::MeshRenderer> ringRenderer;
    engine::Ref<engine::SphereCollider> volume;  // radius set to grabLineRadius at start
    std::string orbitRingMat;                    // ring material while the place does not hold the puck
    std::string canGrabOrbitRingMat;             // ring material while it does
    float grabRadius = 4;                        // caught at a distance to orbitCore of at most this
    float grabLineRadius = 3.2f;                 // outer radius of the ring
    float grabLineWidth = 1;                     // width of the ring
    engine::Ref<engine::ParticleSystem> grabEffect;  // optional; sized to the ring at start
    engine::DesignerEvent<> grabEvent;
    engine::DesignerEvent<> releaseEvent;

    // The ring shows whether this place holds the puck.
    void SetCanGrab(bool val);
    // Targets of grabEvent and releaseEvent: a light haptic each.
    void OnGrab();
    void OnRelease();
    // Builds the grab ring from grabLineRadius and grabLineWidth into orbitRing's mesh filter.
    void BuildRing();

    static void Describe();

protected:
    void Start() override;
};

}  // namespace game
