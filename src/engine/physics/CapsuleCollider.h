#pragma once
// CapsuleCollider: a cylinder with round ends, `height` long in total (ends included) along the
// node's local axis `direction` (0 = x, 1 = y, 2 = z) and `radius` thick. Standing upright it
// is a circle on the ice; lying down, a flat capsule (a box with two round ends). A height
// below twice the radius makes it a sphere. The radius grows with the larger of the two other
// axes' scale, the height with the scale along its own axis.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int Direction() const { return _direction; }
    void SetDirection(int direction);  // 0, 1 or 2; other values are refused (logged)
    void DescribeShape(const Mat4& toFrame, const Vec3& lossyScale, ShapeSink& sink) const override;
    static void RegisterType();

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace engine
