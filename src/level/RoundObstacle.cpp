/*
 * Fits a cylinder body and a capsule collider to the diameter and height, then registers the
 * obstacle for motion. A missing body or collider is skipped.
 */
#include "level/RoundObstacle.h"

#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/CapsuleCollider.h"

namespace game {

using engine::Vec3;

void RoundObstacle::Start() {
    SetSize();
    SetInPlace();
    MoveObstacle::Start();
}

void RoundObstacle::SetSize() {
    // Looked up on demand, so SetSize also works when called before Start.
    if (!_collider) _collider = GetComponent<engine::CapsuleCollider>();
    if (engine::SceneObject* b = body.Get()) b->GetNode().SetLocalScale(Vec3(diameter, height / 2, diameter));
    if (engine::CapsuleCollider* c = _collider.Get()) {
        c->SetCenter(Vec3(0, height / 2, 0));
        c->SetRadius(diameter / 2);
        // The height includes both round ends: with diameter 1 and height 1 it is 2, and the
        // capsule spans y -0.5 to 1.5 around a body from 0 to 1.
        c->SetHeight(diameter + height);
    }
}

void RoundObstacle::SetInPlace() {
    if (engine::SceneObject* b = body.Get()) b->GetNode().SetLocalPosition(Vec3(0, height / 2, 0));
}

Vec3 RoundObstacle::BoundingSize() const { return Vec3(diameter / 2, height / 2, diameter / 2); }

void RoundObstacle::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<RoundObstacle>("RoundObstacle");
    AddMoveFields(b);
    b.Field("body", &RoundObstacle::body)
        .Field("diameter", &RoundObstacle::diameter)
        .Field("height", &RoundObstacle::height);
}

}  // namespace game
