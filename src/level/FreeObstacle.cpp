/*
 * Lays out a hinged stick and stops it at the end of the level. Start looks up the collider, body
 * and hinge on its own object, sizes and places the parts, and subscribes to LevelEnd; OnDestroy
 * ends that subscription. In between no code here moves the stick, as it has no Update.
 */
#include "level/FreeObstacle.h"

#include "core/GameEvents.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "level/StickObstacle.h"

namespace game {

using engine::Vec3;

void FreeObstacle::Start() {
    _boxCollider = GetComponent<engine::BoxCollider>();
    _rigidbody = GetComponent<engine::Rigidbody>();
    _hingeJoint = GetComponent<engine::HingeJoint>();
    SetSize();
    SetInPlace();
    GameEvents::LevelEnd.Subscribe(this, &FreeObstacle::OnLevelEnd);
}

void FreeObstacle::OnDestroy() { GameEvents::LevelEnd.Unsubscribe(this, &FreeObstacle::OnLevelEnd); }

void FreeObstacle::SetSize() {
    if (!_boxCollider) _boxCollider = GetComponent<engine::BoxCollider>();
    // SetInPlace computes the same layout from the same three fields. Call both after changing
    // length, width or offsetCenter, or the body and caps will be scaled for one stick and placed
    // for another.
    StickLayout l = StickLayout::Of(length, width, offsetCenter);
    if (engine::SceneObject* b = body.Get()) b->GetNode().SetLocalScale(l.bodyScale);
    for (engine::SceneObject* cap : {leftCap.Get(), rightCap.Get()})
        if (cap) cap->GetNode().SetLocalScale(Vec3(l.capScale));
    if (engine::BoxCollider* c = _boxCollider.Get()) {
        c->SetCenter(l.colliderCenter);
        c->SetSize(l.colliderSize);
    }
}

void FreeObstacle::SetInPlace() {
    StickLayout l = StickLayout::Of(length, width, offsetCenter);
    if (engine::SceneObject* b = body.Get()) b->GetNode().SetLocalPosition(l.bodyPosition);
    if (engine::SceneObject* cap = leftCap.Get()) cap->GetNode().SetLocalPosition(l.leftCapPosition);
    if (engine::SceneObject* cap = rightCap.Get()) cap->GetNode().SetLocalPosition(l.rightCapPosition);
}

void FreeObstacle::OnLevelEnd(LevelEndType) {
    // The freeze must accompany the removal of the hinge: a body without its joint and still
    // unfrozen would be free to drift away. Destroy is given the joint alone, so the stick itself
    // stays in view.
    if (engine::Rigidbody* rb = _rigidbody.Get()) rb->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    if (engine::HingeJoint* joint = _hingeJoint.Get()) engine::Destroy(joint);
}

void FreeObstacle::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<FreeObstacle>("FreeObstacle")
        .Field("body", &FreeObstacle::body)
        .Field("leftCap", &FreeObstacle::leftCap)
        .Field("rightCap", &FreeObstacle::rightCap)
        .Field("length", &FreeObstacle::length)
        .Field("width", &FreeObstacle::width)
        .Field("offsetCenter", &FreeObstacle::offsetCenter);
}

}  // namespace game
