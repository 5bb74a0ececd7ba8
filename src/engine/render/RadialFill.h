#pragma once
// RadialFill: a ring lying on its object's x-z plane, filled clockwise (seen from above) from
// its forward (+z) by `fillAmount` — a gauge drawn in the world, such as the bar around an ice
// hole. It writes its own mesh into the MeshFilter of its object and its colour into the
// MeshRenderer's override, whenever either changed.
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Mesh;

class RadialFill : public Component {
public:
    float innerRadius = 0.45f;  // in the object's own units
    float outerRadius = 0.55f;
    int segments = 64;          // for the whole circle
    float fillAmount = 1;       // 0..1
    Color color{1, 1, 1, 1};

    const std::shared_ptr<Mesh>& FillMesh() const { return _mesh; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Rebuild();
    std::shared_ptr<Mesh> _mesh;
    float _builtFill = -1;
    Color _builtColor{-1, -1, -1, -1};
};

}  // namespace engine
