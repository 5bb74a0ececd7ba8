#pragma once
// BoxObstacle: a moving block `width` square and `height` tall standing on the ice: its body
// (the visible box, a child) and the box collider on its own node are sized from those two.
#include "engine/Object.h"
#include "level/MoveObstacle.h"

namespace engine {
class BoxCollider;
class SceneObject;
}  // namespace engine

namespace game {

class BoxObstacle : public MoveObstacle {
public:
    engine::Ref<engine::SceneObject> body;
    float width = 1;
    float height = 1;

    // Half the collider's size.
    engine::Vec3 BoundingSize() const override;
    // Body scale (w, h, w); collider centre (0, h/2, 0) and size (w, h, w).
    void SetSize();
    // Body on the ice: (0, h/2, 0).
    void SetInPlace();

    static void Describe();

protected:
    void Start() override;

private:
    engine::Ref<engine::BoxCollider> _collider;
};

}  // namespace game
