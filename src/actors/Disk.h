#pragma once
// Disk: the puck. A physics body on the ice (a sphere collider and a rigid body whose velocity
// the game logic sets) that stores the puck state and the spin and flight quantities of the
// throw loop, reports its trigger entries and contacts on the event bus, keeps its speed from
// dropping after a bounce, puts itself on the physics layer of its mode, and shows a trail and
// dust while it moves and its progress towards the next super throw.
//
// The puck's scene object carries the tag "Disk"; field devices and the boss know it by that.
//
// Progress display: the puck animates the fill and the colour of its progress bar (0.2 s, out
// quadratic). The bar itself is an interface image and belongs to the screens; until one is
// attached the puck keeps the shown values (ProgressFill, ProgressColor) for it to draw.
#include <cstdint>

#include "actors/ColorGradient.h"
#include "core/GameStates.h"
#include "engine/Component.h"
#include "engine/DesignerEvent.h"
#include "engine/Math.h"
#include "engine/tween/Tween.h"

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
    // Physics layer of each mode: the project's layer matrix says what each one passes through.
    static constexpr int NORMAL_LAYER = 0;
    static constexpr int SUPER_LAYER = 17;
    static constexpr int GHOST_LAYER = 16;
    static constexpr float PROGRESS_DURATION = 0.2f;
    static constexpr const char* TRAIL_COLOR_PROPERTY = "_Color";
    // The trail material sits in the second slot of the trail's renderer.
    static constexpr std::size_t TRAIL_MATERIAL_SLOT = 1;

    // Set-up (scene data).
    engine::Ref<engine::SphereCollider> sphereCollider;
    engine::Ref<engine::Rigidbody> rigidBody;
    engine::Ref<engine::ParticleSystem> trail;
    engine::Ref<engine::ParticleSystem> dust;
    ColorGradient fillProgressColor;
    engine::Color fireColor{1, 0.5f, 0.1f, 1};
    engine::DesignerEvent<engine::Collider*> onTriggerEnter;
    engine::DesignerEvent<const engine::Collision&> onCollisionEnter;

    // Plain stored values of the throw loop.
    float AngleSpeed = 0;            // degrees per second
    float AccelerateAngleSpeed = 0;  // degrees per second squared
    float MaxAngleSpeed = 0;         // degrees per second
    float RotationRadius = 0;        // distance from the spin centre at the grab
    // Flight speed; also the floor below which a bounce may not slow the puck.
    float Speed = 0;
    engine::Vec3 FlightDirection{0, 0, 1};

    DiskState GetDiskState() const { return _diskState; }
    // Stores a different value and raises DiskStateChange with it; the same value does nothing.
    void SetDiskState(DiskState state);

    ModeType Mode() const { return _mode; }
    // Puts the puck on the layer of `mode` and stores it; the same mode does nothing. A value
    // outside Normal, Super and Ghost throws std::out_of_range ("value") and changes nothing.
    void SetMode(ModeType mode);
    static int LayerOf(ModeType mode);

    // The sphere collider's radius (0 without a collider).
    float Radius() const;
    void SetRadius(float radius);
    engine::Node& Transform() const { return GetNode(); }

    // The body's velocity (zero without a body).
    engine::Vec3 Velocity() const;
    void SetVelocity(const engine::Vec3& velocity);

    // Progress towards the next super throw, in [0, 1].
    float SuperDiskProgress() const { return _progress; }
    // Clamps `value` to [0, 1], stores it and shows it (SetSuperDiskProgress).
    void UpdateSuperDiskProgress(float value);
    // Shows `value` on the bar: zero empties it at once; anything else replaces the running
    // animation by one towards `value`.
    void SetSuperDiskProgress(float value);
    // What the bar shows now.
    float ProgressFill() const { return _shownFill; }
    engine::Color ProgressColor() const { return _shownColor; }

    void EnableEffects();
    void DisableEffects();

    // A bounce never leaves the puck slower than its throw speed; faster stays faster.
    void CorrectVelocity();

    static void Describe();

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void ApplyTrailColor();

    DiskState _diskState = DiskState::Halted;
    ModeType _mode = ModeType::Normal;
    float _progress = 0;
    engine::Tween _progressTween;
    float _shownFill = 0;
    engine::Color _shownColor{1, 1, 1, 1};
};

}  // namespace game
