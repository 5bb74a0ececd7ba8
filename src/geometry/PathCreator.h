#pragma once
// PathCreator: the designer's Bézier path as scene data, a list of points on the object's local
// space. Anchors stand at indices 0, 3, 6, ...; each is followed by its outgoing control point
// and preceded by its incoming one. An open path of k anchors has 3k - 2 points; a closed path
// has 3k, the last two being the control points of the curve that runs back to the first anchor.
//
//   "components": [{"type": "PathCreator", "fields": {"isClosed": true, "points": [[0, 0, 0], ...]}}]
//
// Whoever builds from the path listens to `pathChanged`, raised by every SetPath.
#include <vector>

#include "engine/Component.h"
#include "engine/DesignerEvent.h"
#include "engine/Math.h"

namespace geometry {

class PathCreator : public engine::Component {
public:
    bool IsClosed() const { return _isClosed; }
    int NumPoints() const { return static_cast<int>(_points.size()); }
    const engine::Vec3& GetPoint(int index) const { return _points[static_cast<std::size_t>(index)]; }
    const std::vector<engine::Vec3>& Points() const { return _points; }
    // Replaces the path and raises `pathChanged`.
    void SetPath(std::vector<engine::Vec3> points, bool closed);

    engine::DesignerEvent<> pathChanged;

    static void Describe();

private:
    std::vector<engine::Vec3> _points;
    bool _isClosed = false;
};

}  // namespace geometry
