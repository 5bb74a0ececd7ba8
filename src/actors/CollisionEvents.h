#pragma once
// CollisionEvents: turns the trigger entries and contacts of its object into designer events,
// for level content that reacts to the puck without code of its own.
#include "engine/Component.h"
#include "engine/DesignerEvent.h"

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace game {

class CollisionEvents : public engine::Component {
public:
    engine::DesignerEvent<engine::Collider*> triggerEvent;
    engine::DesignerEvent<const engine::Collision&> collisionEvent;

    static void Describe();

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
