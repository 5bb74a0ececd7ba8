/*
 * Describes a box to a shape sink as its eight corners, carried into the sink's frame.
 */
#include "engine/physics/BoxCollider.h"

#include <array>

#include "engine/data/ComponentRegistry.h"

namespace engine {

void BoxCollider::SetSize(const Vec3& size) {
    _size = size;
    ShapeChanged();
}

void BoxCollider::DescribeShape(const Mat4& toFrame, const Vec3&, ShapeSink& sink) const {
    std::array<Vec3, 8> corners;
    Vec3 h = _size * 0.5f;
    // The three low bits of i pick the sign on x, y and z: i = 5 (binary 101) gives +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        Vec3 local = _center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        corners[static_cast<std::size_t>(i)] = Vec3(toFrame * Vec4(local, 1.0f));
    }
    sink.ConvexHull(corners.data(), corners.size());
}

void BoxCollider::RegisterType() {
    auto b = data::ComponentRegistry::Get().Add<BoxCollider>("BoxCollider");
    AddColliderFields(b);
    b.Field("size", &BoxCollider::_size);
}

}  // namespace engine
