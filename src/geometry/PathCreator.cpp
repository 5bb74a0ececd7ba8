/*
 * Stores the path's points and closed flag, tells listeners when both are replaced, and names the
 * two fields for scene data.
 */
#include "geometry/PathCreator.h"

#include "engine/data/ComponentRegistry.h"

namespace geometry {

void PathCreator::SetPath(std::vector<engine::Vec3> points, bool closed) {
    _points = std::move(points);
    _isClosed = closed;
    // Raised after both fields are set, so listeners read the new path.
    pathChanged.Invoke();
}

void PathCreator::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<PathCreator>("PathCreator")
        .Field("isClosed", &PathCreator::_isClosed)
        .Field("points", &PathCreator::_points);
}

}  // namespace geometry
