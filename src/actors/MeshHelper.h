#pragma once
// MeshHelper: meshes the actors build from vertex lists.
#include <memory>

#include "engine/Math.h"

namespace engine {
class Mesh;
}

namespace game {

class MeshHelper {
public:
    // A flat ring on the x-z plane between `innerRadius` and `outRadius`, in `segmentsCount`
    // quads, every vertex moved by `offset`. Each segment has its own four vertices (so the
    // texture runs 0..1 across every quad); the last segment ends at angle 0 exactly, so the
    // ring closes without a seam left by rounding 360 degrees. Normals are (0, 0, -1), as the
    // ring material expects. A count below 1 gives an empty mesh.
    static std::shared_ptr<engine::Mesh> CreateRing(float innerRadius, float outRadius, int segmentsCount,
                                                    const engine::Vec3& offset);
};

}  // namespace game
