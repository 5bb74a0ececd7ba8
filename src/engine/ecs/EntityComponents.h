#pragma once
// The engine's own entity components: where an entity is and what it draws. Plain values.
#include <memory>

#include "engine/Math.h"
#include "engine/ecs/Entity.h"

namespace engine {
class Mesh;
class Material;
}  // namespace engine

namespace engine::ecs {

// World position.
struct Position {
    Vec3 value{0, 0, 0};
};
struct Rotation {
    Quat value{1, 0, 0, 0};
};
// Uniform scale.
struct Scale {
    float value = 1;
};
// A scale per axis, as a template converted from a scene object carries it.
struct NonUniformScale {
    Vec3 value{1, 1, 1};
};
// What the entity draws: one mesh with one material (its "_BaseColor" is the instance's colour).
struct RenderMesh {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<Material> material;
    bool castShadows = true;
};
// The radius of a sphere around the mesh at scale 1, centred on its bounds: what culling tests.
struct RenderBounds {
    Vec3 center{0, 0, 0};
    float radius = 0;
};

// Culling by block: entities drawn near one another (the seats of a stand) name one entity
// whose Position and CullBounds give a sphere round all of them, wherever they move within it.
// A block out of view skips all its entities at one test; a block wholly in view skips their
// own tests. The block entity itself draws nothing.
struct CullGroup {
    Entity block;
};
struct CullBounds {
    float radius = 0;
};

// The world matrix of an entity's position, rotation and scales (the ones it has).
Mat4 EntityMatrix(const Position* p, const Rotation* r, const Scale* s, const NonUniformScale* n);

}  // namespace engine::ecs
