#pragma once
// BezierConverter: the designer's path as spline nodes. Each anchor becomes a node whose handle
// is its outgoing control point; the last anchor of an open path has none, so its incoming
// control is mirrored through it. A closed path becomes a looping spline whose last curve runs
// back to the first anchor.
namespace geometry {

class PathCreator;
class Spline;

class BezierConverter {
public:
    // Rebuilds `spline` from the path. A path with fewer than two points leaves it empty.
    static void Convert(const PathCreator& path, Spline& spline);
};

}  // namespace geometry
