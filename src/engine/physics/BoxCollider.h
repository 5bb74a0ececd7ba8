#pragma once
// BoxCollider: a box of `size` about `center` in the node's local axes; on the ice the outline
// of the box seen from above (a rectangle for an upright node).
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    const Vec3& Size() const { return _size; }
    void SetSize(const Vec3& size);
    void DescribeShape(const Mat4& toFrame, const Vec3& lossyScale, ShapeSink& sink) const override;
    static void RegisterType();

private:
    Vec3 _size{1, 1, 1};
};

}  // namespace engine
