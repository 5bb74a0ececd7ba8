#pragma once
// SphereCollider: a ball of `radius` about `center`; on the ice a circle. Its radius grows
// with the largest component of the node's lossy scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    void DescribeShape(const Mat4& toFrame, const Vec3& lossyScale, ShapeSink& sink) const override;
    static void RegisterType();

private:
    float _radius = 0.5f;
};

}  // namespace engine
