#pragma once
// Collider: the shape of a scene object for physics. The game plays on the ice plane y = 0, so
// a collider counts by its footprint: the outline of its 3D shape seen from above (a sphere is
// a circle, an upright box a rectangle, a box tilted on the node a hexagon). The footprint
// follows the node's full pose and lossy scale, and is rebuilt when the node is moved relative
// to its body, scaled or tilted, or when a shape setting changes.
//
// A collider belongs to the nearest enabled Rigidbody on its own object or an ancestor
// (`AttachedRigidbody()`); a collider without one is static and gets a fixed body of its own,
// which still follows its node when the node is moved (teleported, as static things are not
// expected to move often).
//
// A trigger (`IsTrigger()`) is not solid: it reports OnTriggerEnter / OnTriggerExit to both
// objects, once per entry, whatever their layers (see PhysicsLayers.h). Contacts and trigger
// entries need at least one dynamic body, as in Box2D: two static or kinematic things never
// touch. A disabled collider, or one whose object is inactive, is not in the world.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/PhysicsMaterial.h"

class b2Fixture;

namespace engine {

class Rigidbody;
namespace detail {
struct BodyRecord;
class PhysicsWorldImpl;
}  // namespace detail

// Receives a collider's 3D shape, expressed in some frame (the frame of its body when fixtures
// are built, world space for Bounds()).
class ShapeSink {
public:
    virtual ~ShapeSink() = default;
    virtual void Sphere(const Vec3& center, float radius) = 0;
    virtual void Capsule(const Vec3& a, const Vec3& b, float radius) = 0;
    virtual void ConvexHull(const Vec3* points, std::size_t count) = 0;
    virtual void Triangle(const Vec3& a, const Vec3& b, const Vec3& c) = 0;
};

class Collider : public Component {
public:
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // Centre of the shape in the node's local space.
    const Vec3& Center() const { return _center; }
    void SetCenter(const Vec3& center);
    const PhysicsMaterial& Material() const { return _material; }
    void SetMaterial(PhysicsMaterial material) { _material = std::move(material); }

    // The world-space box around the 3D shape: its footprint with the shape's height.
    engine::Bounds Bounds() const;
    // The body this collider moves with; nullptr for a static collider or one not in the world.
    Rigidbody* AttachedRigidbody() const;
    bool IsInWorld() const { return _record != nullptr; }

    // Describes the shape through `sink`, with `toFrame` taking the node's local space to the
    // target frame (it includes the node's scale) and `lossyScale` the node's world scale.
    virtual void DescribeShape(const Mat4& toFrame, const Vec3& lossyScale, ShapeSink& sink) const = 0;
    // False while there is nothing to describe yet (a mesh collider without its mesh).
    virtual bool HasGeometry() const { return true; }

protected:
    void OnEnable() final;
    void OnDisable() final;
    // Shape settings changed: rebuild the footprint now.
    void ShapeChanged();

    template <class B>
    static void AddColliderFields(B& builder) {
        builder.Field("isTrigger", &Collider::_isTrigger)
            .Field("center", &Collider::_center)
            .Field("material", &Collider::_material);
    }

    bool _isTrigger = false;
    Vec3 _center{0, 0, 0};
    PhysicsMaterial _material;

private:
    friend class detail::PhysicsWorldImpl;

    bool _wantsWorld = false;                 // enabled and active, as far as physics knows
    detail::BodyRecord* _record = nullptr;    // the body it is attached to
    std::vector<b2Fixture*> _fixtures;
    std::uint64_t _seenPose = 0;              // node pose version the fixtures were checked at
    Mat4 _builtRelative{1.0f};                // node to body frame when the fixtures were built
    Quat _builtRotation{1, 0, 0, 0};          // the node's world rotation and scale then
    Vec3 _builtScale{1, 1, 1};
    int _layer = 0;                           // layer the fixtures were filtered with
    bool _warnedEmpty = false;
};

}  // namespace engine
