#pragma once
// Disk: the puck. A physics body on the ice (a sphere collider and a rigid body whose velocity
// the game logic sets) that stores the puck state and the spin and flight quantities of the
// throw loop, reports its trigger entries and contacts on the event bus, keeps its speed from
// dropping after a bounce, puts itself on the physics layer of its mode, and shows a trail and
// dust while it moves and a progress bar towards the next super throw.
//
// The puck's scene object carries the tag "Disk"; field devices and the boss know it by that.
#include <cstdint>

#include "core/GameStates.h"
#include "engine/Component.h"
#include "engine/DesignerEvent.h"
#include "engine/Math.h"

namespace engine {
class SphereCollider;
class Rigidbody;
class ParticleSystem;
class Collider;
struct Collision;
}  // namespace engine

namespace game {

inline constexpr const char* DISK_TAG = "Disk";

enum class ModeType : std::int32_t { Normal = 0, Super = 1, Ghost = 2 };

class Disk : public engine::Component {
public:
    // Set-up (scene data).
    engine::Ref<engine::SphereCollider> sphereCollider;
    engine::Ref<engine::Rigidbody> rigidBody;
    engine::Ref<engine::ParticleSystem> trail;
    engine::Ref<engine::ParticleSystem> dust;
    engine::Color fireColor{1, 0.5f, 0.1f, 1};
    engine::DesignerEvent<engine::Collider*> onTriggerEnter;
    engine::DesignerEvent<const engine::Collision&> onCollisionEnter;

    // Plain stored values of the throw loop.
    float AngleSpeed = 0;
    float AccelerateAngleSpeed = 0;
    float MaxAngleSpeed = 0;
    float RotationRadius = 0;
    float Speed = 0;
    engine::Vec3 FlightDirection{0, 0, 1};

    DiskState GetDiskState() const { return _diskState; }
    // Stores a different value and raises DiskStateChange with it; the same value does nothing.
    void SetDiskState(DiskState state);
    ModeType Mode() const { return _mode; }
    void SetMode(ModeType mode);
    float Radius() const;
    void SetRadius(float radius);
    engine::Node& Transform() const { return GetNode(); }

private:
    DiskState _diskState = DiskState::Halted;
    ModeType _mode = ModeType::Normal;
};

}  // namespace game
