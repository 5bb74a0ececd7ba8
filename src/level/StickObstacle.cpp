/*
 * Derives every size and position of the stick from its length and width in one pure function,
 * which SetSize and SetInPlace each call afresh to set scales and positions. After a change to
 * either number both must be called, or the parts keep places that belong to the old size. Parts
 * that are not assigned are skipped.
 */
#include "level/StickObstacle.h"

#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"

namespace game {

using engine::Vec3;

StickLayout StickLayout::Of(float length, float width, float offsetCenter) {
    float half = width / 2;
    StickLayout l;
    l.bodyScale = Vec3(length, width, width);
    l.capScale = width + 0.02f;
    l.colliderCenter = Vec3(offsetCenter, half, 0);
    l.colliderSize = Vec3(length, width, width);
    l.bodyPosition = Vec3(offsetCenter, half, 0);
    // Each cap's centre lies half a width inside its end, so the round cap finishes about level
    // with the body. Length 4 and width 0.4 put the caps at x -1.8 and 1.8; an offset of 1 moves
    // them to -0.8 and 2.8.
    l.leftCapPosition = Vec3(half - length / 2 + offsetCenter, half, 0);
    l.rightCapPosition = Vec3(length / 2 - half + offsetCenter, half, 0);
    return l;
}

void StickObstacle::Start() {
    SetSize();
    SetInPlace();
    MoveObstacle::Start();
}

void StickObstacle::SetSize() {
    if (!_collider) _collider = GetComponent<engine::BoxCollider>();
    // The offset is left at its default of 0, so the stick is centred on its own node.
    StickLayout l = StickLayout::Of(length, width);
    if (engine::SceneObject* b = body.Get()) b->GetNode().SetLocalScale(l.bodyScale);
    for (engine::SceneObject* cap : {leftCap.Get(), rightCap.Get()})
        if (cap) cap->GetNode().SetLocalScale(Vec3(l.capScale));
    if (engine::BoxCollider* c = _collider.Get()) {
        c->SetCenter(l.colliderCenter);
        c->SetSize(l.colliderSize);
    }
}

void StickObstacle::SetInPlace() {
    StickLayout l = StickLayout::Of(length, width);
    if (engine::SceneObject* b = body.Get()) b->GetNode().SetLocalPosition(l.bodyPosition);
    if (engine::SceneObject* cap = leftCap.Get()) cap->GetNode().SetLocalPosition(l.leftCapPosition);
    if (engine::SceneObject* cap = rightCap.Get()) cap->GetNode().SetLocalPosition(l.rightCapPosition);
}

Vec3 StickObstacle::BoundingSize() const { return Vec3(length / 2, width / 2, width / 2); }

void StickObstacle::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<StickObstacle>("StickObstacle");
    AddMoveFields(b);
    b.Field("body", &StickObstacle::body)
        .Field("leftCap", &StickObstacle::leftCap)
        .Field("rightCap", &StickObstacle::rightCap)
        .Field("length", &StickObstacle::length)
        .Field("width", &StickObstacle::width);
}

}  // namespace game
