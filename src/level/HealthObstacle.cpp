/*
 * Counts puck hits on a moving obstacle and destroys it when no hit points are left. Start sizes
 * the body, copies the authored health into the live count and sets up the bar; from then on the
 * physics callback feeds OnBodyCollision, which lowers the count, updates the bar and plays an
 * effect. Until Start has run the live count is 0, so hits are ignored and IsDestructed answers
 * true.
 */
#include "level/HealthObstacle.h"

#include <spdlog/spdlog.h>

#include "actors/Disk.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "level/HealthBar.h"

namespace game {

void HealthObstacle::Start() {
    SetupBody();
    _currentHealth = health;
    if (HealthBar* bar = healthBar.Get()) {
        bar->Setup(health);
        if (health <= 1) bar->GetSceneObject().SetActive(false);
    }
    engine::Collider* body = _collider.Get();
    if (!body)
        spdlog::warn("health obstacle '{}' has no collider: the puck cannot hit it", Name());
    else if (&body->GetSceneObject() != &GetSceneObject() && !GetComponent<engine::Rigidbody>())
        spdlog::warn("health obstacle '{}' hears no hits: its collider is on '{}' and it has no Rigidbody",
                     Name(), body->Name());
    MoveObstacle::Start();
}

void HealthObstacle::SetupBody() {
    if (!_collider) _collider = GetSceneObject().GetComponentInChildren<engine::Collider>(true);
    if (engine::Collider* c = _collider.Get()) {
        engine::Node& n = c->GetNode();
        // Both values are relative to the parent of the collider's node; when the collider sits on
        // the obstacle itself, they resize and move the whole obstacle.
        n.SetLocalScale(bodySize);
        n.SetLocalPosition(bodyPosition);
    }
}

void HealthObstacle::OnBodyCollision(const engine::Collision& other) {
    if (!other.sceneObject || !other.sceneObject->CompareTag(DISK_TAG)) return;
    // Keeps further contacts from counting below zero or breaking the obstacle twice.
    if (_currentHealth <= 0) return;
    --_currentHealth;
    if (HealthBar* bar = healthBar.Get()) bar->OnHit(_currentHealth);
    if (_currentHealth <= 0) {
        if (engine::ParticleSystem* effect = destructEffect.Get()) {
            // Detached before the destroy below, because an effect left as a child would vanish
            // with the obstacle.
            effect->GetNode().SetParent(nullptr, true);
            effect->Play();
        }
        engine::Destroy(&GetSceneObject());
        return;
    }
    // Reached only while points remain: with health 3, the first two hits play this effect and the
    // third plays destructEffect.
    if (engine::ParticleSystem* effect = hitEffect.Get()) effect->Play();
}

engine::Vec3 HealthObstacle::BoundingSize() const {
    const engine::Collider* c = _collider.Get();
    return c ? c->Bounds().extents : engine::Vec3(0);
}

void HealthObstacle::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<HealthObstacle>("HealthObstacle");
    AddMoveFields(b);
    b.Field("health", &HealthObstacle::health)
        .Field("bodySize", &HealthObstacle::bodySize)
        .Field("bodyPosition", &HealthObstacle::bodyPosition)
        .Field("hitEffect", &HealthObstacle::hitEffect)
        .Field("destructEffect", &HealthObstacle::destructEffect)
        .Field("healthBar", &HealthObstacle::healthBar)
        .Check([](HealthObstacle& obstacle, engine::data::FieldChecker& check) {
            // An obstacle without hit points would never break.
            check.AtLeast("health", obstacle.health, 1, HEALTH);
        });
}

}  // namespace game
