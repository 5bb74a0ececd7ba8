#pragma once
// HingeJoint: pins its object's Rigidbody (which must be dynamic) to the world, or to
// `ConnectedBody()`, at `Anchor()` (a point in the node's local space), so it can only turn
// about the vertical through that point: a stick on a hinge that the puck sets swinging.
// The joint exists while both bodies are in the world and comes back with them; Destroy(joint)
// removes it (at the end of the frame, as every Destroy).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

class b2Joint;

namespace engine {

class Rigidbody;
namespace detail {
class PhysicsWorldImpl;
}

class HingeJoint final : public Component {
public:
    Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    const Vec3& Anchor() const { return _anchor; }
    void SetAnchor(const Vec3& anchor);
    // True while the Box2D joint exists.
    bool IsConnected() const { return _joint != nullptr; }
    // Turn of the body relative to the connected body (or the world) since the joint was made,
    // in degrees, positive from +z towards +x.
    float Angle() const;

    static void RegisterType();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorldImpl;
    void Changed();

    Ref<Rigidbody> _connectedBody;
    Vec3 _anchor{0, 0, 0};
    bool _wantsWorld = false;
    b2Joint* _joint = nullptr;
};

}  // namespace engine
