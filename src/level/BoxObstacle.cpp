/*
 * Sizes a moving block from its width and height, then hands over to MoveObstacle. After a change
 * to either number, SetSize and SetInPlace belong together.
 */
#include "level/BoxObstacle.h"

#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"

namespace game {

using engine::Vec3;

void BoxObstacle::Start() {
    // Done before the base class starts, so that BoundingSize already answers from the sized
    // collider: width 2 and height 3 give (1, 1.5, 1).
    SetSize();
    SetInPlace();
    MoveObstacle::Start();
}

void BoxObstacle::SetSize() {
    // SetSize is public and may run before Start, so it finds the collider itself; until it has,
    // BoundingSize returns zero.
    if (!_collider) _collider = GetComponent<engine::BoxCollider>();
    if (engine::SceneObject* b = body.Get()) b->GetNode().SetLocalScale(Vec3(width, height, width));
    if (engine::BoxCollider* c = _collider.Get()) {
        c->SetCenter(Vec3(0, height / 2, 0));
        c->SetSize(Vec3(width, height, width));
    }
}

void BoxObstacle::SetInPlace() {
    if (engine::SceneObject* b = body.Get()) b->GetNode().SetLocalPosition(Vec3(0, height / 2, 0));
}

Vec3 BoxObstacle::BoundingSize() const {
    const engine::BoxCollider* c = _collider.Get();
    return c ? c->Size() * 0.5f : Vec3(0);
}

void BoxObstacle::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<BoxObstacle>("BoxObstacle");
    AddMoveFields(b);
    b.Field("body", &BoxObstacle::body)
        .Field("width", &BoxObstacle::width)
        .Field("height", &BoxObstacle::height);
}

}  // namespace game
