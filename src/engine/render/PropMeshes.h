#pragma once
// PropMeshes: the small things on the ice that the player must recognise at a glance, built
// in code like the figures: a key with a ring bow, a shaft and a toothed bit; a cup with two
// handles on a stem and a foot; a coin with a raised rim and a boss in its middle.
//
// Each is modelled at its natural proportions and then fitted to the requested box exactly
// (bounds ±size/2 on every axis), as the figures are, so a prop takes the room its scene data
// gives it and nothing more. Orientation: the key lies in the x-y plane with its bow at -x and
// its teeth hanging to -y; the cup and the coin stand along y, the cup's handles on ±x.
#include <memory>

#include "engine/Math.h"

namespace engine {

class Mesh;

std::shared_ptr<Mesh> BuildKeyMesh(const Vec3& size);
std::shared_ptr<Mesh> BuildCupMesh(const Vec3& size);
std::shared_ptr<Mesh> BuildCoinMesh(const Vec3& size);

// The builders' helpers.
namespace meshbuild {
// Appends `part` moved by `m` (normals by its inverse transpose) to `into`.
void Append(Mesh& into, const Mesh& part, const Mat4& m);
// A ring of tube radius `tube` round a circle of radius `radius` in the x-y plane, from angle
// `from` to `to` (radians, counter-clockwise from +x; the whole ring for 0 to 2π).
std::shared_ptr<Mesh> Torus(float radius, float tube, float from, float to, int segments = 24, int sides = 8);
// Moves and stretches the mesh so its bounds are exactly ±size/2, tilting normals as the
// stretch does.
void FitToBox(Mesh& mesh, const Vec3& size);
}  // namespace meshbuild

}  // namespace engine
