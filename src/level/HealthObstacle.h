#pragma once
// HealthObstacle: a moving obstacle with hit points. Each hit by the puck takes one, shows the
// rest on its bar and plays its hit effect; the last hit breaks it, leaving its destruct effect
// playing where it stood. Other bodies touching it change nothing. With a single hit point the
// bar is not shown.
//
// Its body is the first collider in its subtree, sized and placed by `bodySize` and
// `bodyPosition`. The puck's contacts with the body reach this component through the physics
// callbacks of its object: the body's collider is on the obstacle's own object, or on a child
// whose body is the obstacle's (a kinematic Rigidbody on the obstacle, as the template has).
#include "engine/Component.h"
#include "engine/Object.h"
#include "level/MoveObstacle.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

namespace game {

class HealthBar;

class HealthObstacle : public MoveObstacle {
public:
    static constexpr int HEALTH = 3;  // of a new obstacle
    int health = HEALTH;  // hit points; at least 1 (checked where content loads)
    engine::Vec3 bodySize{1, 1, 1};
    engine::Vec3 bodyPosition{0, 0, 0};
    engine::Ref<engine::ParticleSystem> hitEffect;       // optional
    engine::Ref<engine::ParticleSystem> destructEffect;  // optional
    engine::Ref<HealthBar> healthBar;

    // True once no hit points are left.
    bool IsDestructed() const { return _currentHealth <= 0; }
    int CurrentHealth() const { return _currentHealth; }
    // The extents of the body collider's world bounds.
    engine::Vec3 BoundingSize() const override;
    // Finds the body collider (once) and gives its node `bodySize` and `bodyPosition`.
    void SetupBody();
    // The contact handler: a hit when the other object is the puck.
    void OnBodyCollision(const engine::Collision& other);

    void OnCollisionEnter(const engine::Collision& collision) override { OnBodyCollision(collision); }

    static void Describe();

protected:
    void Start() override;

private:
    int _currentHealth = 0;
    engine::Ref<engine::Collider> _collider;
};

}  // namespace game
