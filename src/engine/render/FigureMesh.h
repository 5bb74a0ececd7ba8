#pragma once
// FigureMesh: the hockey-player figure (and the boss's, a goalkeeper, below), built from boxes, cylinders and ellipsoids into one mesh:
// skates, legs and hockey pants, torso with shoulder pads, arms, neck, head under a helmet, and a
// stick held in both hands with its blade on the ice ahead (+z).
//
// The player material tints by texture quadrant, so each region of the figure keeps its texture
// coordinates inside one quadrant of the uv square (a margin from the quadrant's edges keeps
// filtering from bleeding a neighbour's colour in):
//
//   skin (face, hands)           u < 0.5,  v >= 0.5   top-left
//   helmet                       u >= 0.5, v >= 0.5   top-right
//   shirt (torso, arms)          u < 0.5,  v < 0.5    bottom-left
//   legs (trousers, skates) and the stick   u >= 0.5, v < 0.5   bottom-right
//
// The figure is centred on the origin like the capsule it stands in for, and its bounds are
// exactly ±size/2 on every axis: a stage measures itself from its renderers' bounds, so a figure
// must take exactly the room the capsule took.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Mesh;

enum class FigureRegion : std::uint8_t { Skin, Helmet, Shirt, Legs };

// The figure filling the box `size` (full extents). With `regions`, also the region of every
// vertex, in vertex order.
std::shared_ptr<Mesh> BuildFigureMesh(const Vec3& size, std::vector<FigureRegion>* regions = nullptr);
// The boss, a bulky masked goalkeeper, filling `size` the same way. Its regions: the gloves
// are skin, the mask helmet, the jersey shirt, and the pads, the mask's cage and the stick legs.
std::shared_ptr<Mesh> BuildBossFigureMesh(const Vec3& size, std::vector<FigureRegion>* regions = nullptr);

}  // namespace engine
