/*
 * Adds and removes the joint with the component's enabled state, and rebuilds it when a setting
 * changes.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void HingeJoint::OnEnable() { PhysicsWorld::Get().Impl().AddJoint(*this); }
void HingeJoint::OnDisable() { PhysicsWorld::Get().Impl().RemoveJoint(*this); }

void HingeJoint::Changed() {
    // While the joint is not wanted in the world the new setting is only stored.
    if (!_wantsWorld) return;
    auto& impl = PhysicsWorld::Get().Impl();
    impl.RemoveJoint(*this);
    impl.AddJoint(*this);
}

void HingeJoint::SetConnectedBody(Rigidbody* body) {
    _connectedBody = Ref<Rigidbody>(body);
    Changed();
}

void HingeJoint::SetAnchor(const Vec3& anchor) {
    _anchor = anchor;
    Changed();
}

float HingeJoint::Angle() const {
    if (!_joint) return 0.0f;
    // Box2D counts positive from x to its y, which is world z here, so the sign is flipped: 0.5
    // rad reads as about -28.6 degrees.
    return -static_cast<b2RevoluteJoint*>(_joint)->GetJointAngle() * RAD2DEG;
}

void HingeJoint::RegisterType() {
    data::ComponentRegistry::Get()
        .Add<HingeJoint>("HingeJoint")
        .Field("connectedBody", &HingeJoint::_connectedBody)
        .Field("anchor", &HingeJoint::_anchor);
}

}  // namespace engine
