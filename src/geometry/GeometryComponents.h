#pragma once
namespace geometry {
// Registers the path, bending and tiling components so scene data can name them.
void RegisterGeometryComponents();
}  // namespace geometry
