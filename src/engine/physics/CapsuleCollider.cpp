/*
 * Turns radius, height and direction into the two end centres and the radius of a capsule in the
 * sink's frame.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/data/ComponentRegistry.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2) {
        spdlog::error("capsule direction {} of '{}' refused: it must be 0 (x), 1 (y) or 2 (z)", direction, Name());
        return;
    }
    _direction = direction;
    ShapeChanged();
}

void CapsuleCollider::DescribeShape(const Mat4& toFrame, const Vec3& lossyScale, ShapeSink& sink) const {
    int axis = std::clamp(_direction, 0, 2);  // scene data may hold anything
    Vec3 s = glm::abs(lossyScale);
    float along = s[axis];
    // The other two axes wrap round: for axis 1 they are 2 and 0.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float radius = std::abs(_radius) * across;
    // Half the distance between the end centres. Radius 0.5 and height 2 at scale 1 give 1 - 0.5 =
    // 0.5; height 0.6 gives 0.3 - 0.5, clamped to 0, so both ends meet.
    float half = std::max(std::abs(_height) * along * 0.5f - radius, 0.0f);
    Vec3 unit(0.0f);
    unit[axis] = 1.0f;
    Vec3 centre = Vec3(toFrame * Vec4(_center, 1.0f));
    // With w = 0 the translation drops out. The length is divided away because `half` already
    // holds the scale; a zero scale leaves a zero direction.
    Vec3 dir = Vec3(toFrame * Vec4(unit, 0.0f));
    float len = glm::length(dir);
    dir = len > 0 ? dir / len : Vec3(0.0f);
    sink.Capsule(centre + dir * half, centre - dir * half, radius);
}

void CapsuleCollider::RegisterType() {
    auto b = data::ComponentRegistry::Get().Add<CapsuleCollider>("CapsuleCollider");
    AddColliderFields(b);
    b.Field("radius", &CapsuleCollider::_radius)
        .Field("height", &CapsuleCollider::_height)
        .Field("direction", &CapsuleCollider::_direction);
}

}  // namespace engine
