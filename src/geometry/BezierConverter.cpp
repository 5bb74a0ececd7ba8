/*
 * Walks the path three points at a time, anchor by anchor, and adds one node for each.
 */
#include "geometry/BezierConverter.h"

#include "geometry/PathCreator.h"
#include "geometry/Spline.h"

namespace geometry {

void BezierConverter::Convert(const PathCreator& path, Spline& spline) {
    spline.Clear();
    const int n = path.NumPoints();
    if (n < 2) return;
    if (!path.IsClosed()) {
        // With 7 points this takes anchors 0 and 3, leaving 6 for below; `a == 0` lets a path of 2
        // points through.
        for (int a = 0; a == 0 || a <= n - 4; a += 3) spline.AddNode(SplineNode(path.GetPoint(a), path.GetPoint(a + 1)));
        const Vec3 last = path.GetPoint(n - 1);
        spline.AddNode(SplineNode(last, last + (last - path.GetPoint(n - 2))));
        return;
    }
    spline.SetLoop(false);
    for (int a = 0; a + 1 < n; a += 3) spline.AddNode(SplineNode(path.GetPoint(a), path.GetPoint(a + 1)));
    // The closing node: looping makes it a copy of the first.
    spline.AddNode(SplineNode(Vec3(0), Vec3(0)));
    // Looping comes last because `AddNode` on a looping spline overwrites the new node with the
    // first.
    spline.SetLoop(true);
}

}  // namespace geometry
