/*
 * Passes the physics callbacks of its object on as two designer events, a trigger entry as a
 * pointer to the other collider and a contact as the collision itself; the listeners do the
 * reacting.
 */
#include "actors/CollisionEvents.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collision.h"

namespace game {

void CollisionEvents::OnTriggerEnter(engine::Collider& other) { triggerEvent.Invoke(&other); }

void CollisionEvents::OnCollisionEnter(const engine::Collision& collision) { collisionEvent.Invoke(collision); }

void CollisionEvents::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<CollisionEvents>("CollisionEvents")
        .Field("triggerEvent", &CollisionEvents::triggerEvent)
        .Field("collisionEvent", &CollisionEvents::collisionEvent);
}

}  // namespace game
