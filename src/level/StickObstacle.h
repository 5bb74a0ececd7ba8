#pragma once
// StickObstacle: a moving stick `length` long and `width` thick lying on the ice along its own
// x axis, with a round cap at each end. The body (a unit box), the two caps (unit spheres) and
// the box collider on its own node are sized and placed from the two numbers.
#include "engine/Object.h"
#include "level/MoveObstacle.h"

namespace engine {
class BoxCollider;
class SceneObject;
}  // namespace engine

namespace game {

// Sizes and local positions of a stick's parts, `offsetCenter` shifting the whole stick along
// its x axis (a hinged stick turns about a point off its middle). The caps are a little thicker
// than the stick, so their seams do not show.
struct StickLayout {
    engine::Vec3 bodyScale;
    float capScale = 0;
    engine::Vec3 colliderCenter;
    engine::Vec3 colliderSize;
    engine::Vec3 bodyPosition;
    engine::Vec3 leftCapPosition;
    engine::Vec3 rightCapPosition;

    static StickLayout Of(float length, float width, float offsetCenter = 0);
};

class StickObstacle : public MoveObstacle {
public:
    engine::Ref<engine::SceneObject> body;
    engine::Ref<engine::SceneObject> leftCap;
    engine::Ref<engine::SceneObject> rightCap;
    float length = 4;
    float width = 0.4f;

    // (length/2, width/2, width/2).
    engine::Vec3 BoundingSize() const override;
    // Body scale (L, w, w); caps w + 0.02; collider centre (0, w/2, 0), size (L, w, w).
    void SetSize();
    // Body (0, w/2, 0); caps at the ends, (±(L/2 - w/2), w/2, 0).
    void SetInPlace();

    static void Describe();

protected:
    void Start() override;

private:
    engine::Ref<engine::BoxCollider> _collider;
};

}  // namespace game
