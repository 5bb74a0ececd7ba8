/*
 * Describes a ball to a shape sink as a centre and radius, and registers its fields.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/data/ComponentRegistry.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void SphereCollider::DescribeShape(const Mat4& toFrame, const Vec3& s, ShapeSink& sink) const {
    // The largest absolute scale keeps it round: scale (1, 2, -3) turns radius 0.5 into 1.5.
    float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    sink.Sphere(Vec3(toFrame * Vec4(_center, 1.0f)), std::abs(_radius) * scale);
}

void SphereCollider::RegisterType() {
    auto b = data::ComponentRegistry::Get().Add<SphereCollider>("SphereCollider");
    AddColliderFields(b);
    b.Field("radius", &SphereCollider::_radius);
}

}  // namespace engine
