/*
 * Leaves registration to each component's own static `Describe`, so a new component needs its line
 * here.
 */
#include "geometry/GeometryComponents.h"

#include "geometry/MeshBenderExt.h"
#include "geometry/PathCreator.h"
#include "geometry/SplineTilingExt.h"

namespace geometry {

void RegisterGeometryComponents() {
    PathCreator::Describe();
    MeshBenderExt::Describe();
    SplineTilingExt::Describe();
}

}  // namespace geometry
