#pragma once
// BoardShape: the rink's boards as a few designer numbers, and what they make: the board
// pieces, the rounded path the pieces are laid along, and the boards' template.
//
// The path is the boards' centre line: a rectangle of half extents (halfWidth, halfLength)
// whose corners are quarter circles of `cornerRadius`, laid as straight curves about
// `pieceLength` long and `cornerCurves` arcs per corner. Every handle has the same length, the
// one that makes an arc of a corner's curve round, so the curves meet smoothly (a handle is
// mirrored through its anchor for the curve arriving there).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace engine {
class Mesh;
}

namespace boards {

using OrderedJson = nlohmann::ordered_json;

struct BoardShape {
    double halfWidth = 10.5;
    double halfLength = 20.5;
    double cornerRadius = 3.5;
    double pieceLength = 2;
    int cornerCurves = 3;
    double height = 1;
    double thickness = 1;
    int sections = 3;  // cross-sections along a piece, so that it bends smoothly on an arc
    double capHeight = 0.06;
    double capWidth = 0.6;
    int seed = 1;
    int partitionCountInBox = 7;

    // False (with `why`) for a description that does not make a rink.
    bool Read(const nlohmann::json& j, std::string& why);

    // The closed path's points: anchors at 0, 3, 6 ... each followed by its outgoing control
    // and preceded by its incoming one (the last two points lead back to the first anchor).
    std::vector<engine::Vec3> PathPoints() const;
    // A plain board piece, and one with a cap rail along its top.
    std::shared_ptr<engine::Mesh> Piece(bool cap) const;
    // The template of the boards (a PathCreator with the path, the tiling with its settings,
    // the filter, renderer and collider it hands its meshes to).
    OrderedJson Template() const;
};

}  // namespace boards
