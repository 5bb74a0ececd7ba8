#pragma once
// Spinner: turns its object steadily about its own axes — a coin or a key turning over the ice.
// For looks only: put it on a child that holds the mesh, never on an object with a collider.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Spinner : public Component {
public:
    Vec3 degreesPerSecond{0, 90, 0};

protected:
    void Update() override;
};

}  // namespace engine
