/*
 * Makes the rink's boards out of a few numbers: a closed path of cubic Bézier curves, the straight
 * meshes to be laid along it, and a JSON template that ties them together. Read comes first,
 * because its checks rule out the zero divisors that the path and the pieces would otherwise meet.
 * Template embeds the result of PathPoints but refers to the meshes by name only, so the pieces
 * from Piece have to be saved under those same names. Nothing here changes the shape after Read.
 */
#include "BoardShape.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/Mesh.h"

namespace boards {

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr double PI = 3.14159265358979323846;

// One flat face through the cross-sections: `at(x, side)` gives its two edges' points at each
// section, wound so that the face looks along `normal`.
void AddStrip(engine::Mesh& m, const std::vector<float>& xs, Vec3 normal, const std::function<Vec3(float, int)>& at) {
    // The mesh may already hold other strips, so this strip's indices start after their vertices.
    // Each strip has its own vertices, which lets neighbouring faces keep separate normals and a
    // hard edge between them.
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    const float span = xs.back() - xs.front();
    for (float x : xs)
        for (int side = 0; side < 2; ++side) {
            m.vertices.push_back(at(x, side));
            m.normals.push_back(normal);
            // u runs from 0 to 1 along the piece and v from one edge to the other; sections that
            // all lie at one x get u = 0 instead of a division by zero.
            m.uvs.push_back(Vec2(span > 0 ? (x - xs.front()) / span : 0.0f, static_cast<float>(side)));
        }
    // Each section added two vertices, so quad i starts at first + 2 * i; three sections give six
    // vertices and two quads.
    for (std::uint32_t i = 0; i + 1 < xs.size(); ++i) {
        const std::uint32_t a = first + 2 * i, b = a + 1, c = a + 2, d = a + 3;
        // Front faces wind clockwise seen from outside: the outward normal is (c - a) x (b - a).
        const Vec3 n = glm::cross(m.vertices[c] - m.vertices[a], m.vertices[b] - m.vertices[a]);
        // The order is chosen by testing, so callers may give the two edges either way round. On a
        // top face c - a runs along +x and b - a along +z; their cross product points down,
        // against the normal, so the second order is taken.
        if (glm::dot(n, normal) >= 0)
            m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
        else
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
}

// A box's top and two long sides (its ends and bottom are never seen on a closed rink).
void AddBoxSides(engine::Mesh& m, const std::vector<float>& xs, float y0, float y1, float halfZ, bool bottom) {
    AddStrip(m, xs, {0, 1, 0}, [=](float x, int s) { return Vec3(x, y1, s ? halfZ : -halfZ); });
    AddStrip(m, xs, {0, 0, -1}, [=](float x, int s) { return Vec3(x, s ? y1 : y0, -halfZ); });
    AddStrip(m, xs, {0, 0, 1}, [=](float x, int s) { return Vec3(x, s ? y1 : y0, halfZ); });
    // The underside is optional; Piece asks for it only on the cap rail.
    if (bottom) AddStrip(m, xs, {0, -1, 0}, [=](float x, int s) { return Vec3(x, y0, s ? halfZ : -halfZ); });
}

Vec3 Point(double x, double z) { return Vec3(static_cast<float>(x), 0, static_cast<float>(z)); }

}  // namespace

// A key that is absent keeps the member's present value, so a description may name only what
// differs from the defaults. A value of the wrong type throws and is reported through `why`.
// Members read before a failure keep their new values.
bool BoardShape::Read(const nlohmann::json& j, std::string& why) {
    try {
        halfWidth = j.value("halfWidth", halfWidth);
        halfLength = j.value("halfLength", halfLength);
        cornerRadius = j.value("cornerRadius", cornerRadius);
        pieceLength = j.value("pieceLength", pieceLength);
        cornerCurves = j.value("cornerCurves", cornerCurves);
        height = j.value("height", height);
        thickness = j.value("thickness", thickness);
        sections = j.value("sections", sections);
        capHeight = j.value("capHeight", capHeight);
        capWidth = j.value("capWidth", capWidth);
        seed = j.value("seed", seed);
        partitionCountInBox = j.value("partitionCountInBox", partitionCountInBox);
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
    // A radius equal to the half width or half length is allowed: the straight between those two
    // corners then has no length and PathPoints leaves it out.
    if (!(cornerRadius > 0) || cornerRadius > halfWidth || cornerRadius > halfLength) {
        why = "cornerRadius must be above 0 and within the half width and half length";
        return false;
    }
    // Each limit protects a division: pieceLength in the straights, cornerCurves in the corner
    // step, and sections - 1 in Piece.
    if (!(pieceLength > 0) || cornerCurves < 1 || sections < 2 || partitionCountInBox < 2) {
        why = "pieceLength must be above 0, cornerCurves at least 1, sections and partitionCountInBox at least 2";
        return false;
    }
    return true;
}

std::vector<engine::Vec3> BoardShape::PathPoints() const {
    // The angle of one corner curve: 30 degrees for the default three. With the default radius of
    // 3.5 the handle below comes to about 0.614.
    const double step = PI / 2 / cornerCurves;
    // The handle length that makes a cubic Bézier curve follow an arc of `step`.
    const double handle = 4.0 / 3.0 * std::tan(step / 4) * cornerRadius;
    const double cx = halfWidth - cornerRadius, cz = halfLength - cornerRadius;
    std::vector<engine::Vec3> points;
    // Each curve adds its start anchor and its two controls; the last leads back to the first.
    auto curve = [&](Vec3 from, Vec3 fromDirection, Vec3 to, Vec3 toDirection) {
        // The end anchor `to` is not stored, because the next curve stores it as its own start.
        // The curves must therefore be added in order, each beginning where the last one ended.
        points.push_back(from);
        points.push_back(from + fromDirection * static_cast<float>(handle));
        points.push_back(to - toDirection * static_cast<float>(handle));
    };
    auto straight = [&](Vec3 from, Vec3 to) {
        const float length = glm::distance(from, to);
        if (length <= 0) return;
        const Vec3 direction = (to - from) / length;
        // Rounds to the nearest whole number of curves and stretches them to fit: a length of 13
        // with pieces of 2 gives 7 curves of about 1.86. A straight shorter than half a piece
        // still gets one.
        const int count = std::max(1, static_cast<int>(std::lround(length / pieceLength)));
        for (int i = 0; i < count; ++i)
            curve(glm::mix(from, to, static_cast<float>(i) / count), direction,
                  glm::mix(from, to, static_cast<float>(i + 1) / count), direction);
    };
    auto corner = [&](double centreX, double centreZ, double startAngle) {
        for (int i = 0; i < cornerCurves; ++i) {
            const double a0 = startAngle + step * i, a1 = a0 + step;
            // The directions are the circle's tangents at both angles, pointing the way the angle
            // grows, which is also the way the path runs.
            curve(Point(centreX + cornerRadius * std::cos(a0), centreZ + cornerRadius * std::sin(a0)),
                  Point(-std::sin(a0), std::cos(a0)),
                  Point(centreX + cornerRadius * std::cos(a1), centreZ + cornerRadius * std::sin(a1)),
                  Point(-std::sin(a1), std::cos(a1)));
        }
    };
    // Round the rink anticlockwise seen from above, from the near side's left end.
    straight(Point(-cx, -halfLength), Point(cx, -halfLength));
    // Each start angle points from the corner's centre to the end of the straight before it: at
    // -PI / 2 the arc starts at (cx, -halfLength). The default numbers give 48 straight curves and
    // 12 corner curves, so 180 points in all.
    corner(cx, -cz, -PI / 2);
    straight(Point(halfWidth, -cz), Point(halfWidth, cz));
    corner(cx, cz, 0);
    straight(Point(cx, halfLength), Point(-cx, halfLength));
    corner(-cx, cz, PI / 2);
    straight(Point(-halfWidth, cz), Point(-halfWidth, -cz));
    corner(-cx, -cz, PI);
    return points;
}

std::shared_ptr<engine::Mesh> BoardShape::Piece(bool cap) const {
    auto m = std::make_shared<engine::Mesh>();
    std::vector<float> xs;
    // The sections are spread evenly about x = 0, both ends included: a length of 2 with 3
    // sections gives -1, 0 and 1.
    for (int i = 0; i < sections; ++i)
        xs.push_back(static_cast<float>(-pieceLength / 2 + pieceLength * i / (sections - 1)));
    const float h = static_cast<float>(height);
    AddBoxSides(*m, xs, 0, h, static_cast<float>(thickness / 2), false);
    // The cap stands on the body's top, from h upwards, with its own width.
    if (cap) AddBoxSides(*m, xs, h, h + static_cast<float>(capHeight), static_cast<float>(capWidth / 2), true);
    m->RecalculateBounds();
    return m;
}

OrderedJson BoardShape::Template() const {
    OrderedJson points = OrderedJson::array();
    // Points keep the order of PathPoints, since a reader tells anchors from controls by their
    // position in the list.
    for (const Vec3& p : PathPoints()) points.push_back({p.x, p.y, p.z});
    OrderedJson path;
    path["type"] = "PathCreator";
    path["fields"]["isClosed"] = true;
    path["fields"]["points"] = std::move(points);
    OrderedJson tiling;
    tiling["type"] = "SplineTilingExt";
    // These names match the files main.cpp writes under resources; renaming a mesh means changing
    // both places.
    tiling["fields"]["meshes"] = {"Meshes/BoardPiece", "Meshes/BoardPieceCap"};
    tiling["fields"]["material"] = "Graphics/Board_Mat";
    tiling["fields"]["curveSpace"] = true;
    tiling["fields"]["useBoxCollider"] = true;
    tiling["fields"]["partitionCountInBox"] = partitionCountInBox;
    // The boards' inner side: the path runs anticlockwise, so the rink lies to its left.
    tiling["fields"]["colliderEdge"] = 1;
    tiling["fields"]["bakedMesh"] = "Meshes/RinkBoards";
    tiling["fields"]["bakedColliderMesh"] = "Meshes/RinkBoardsCollider";
    tiling["fields"]["seed"] = seed;
    OrderedJson filter;
    filter["type"] = "MeshFilter";
    filter["fields"]["kind"] = 7;
    // The same mesh as the tiling's bakedMesh above, so the two names must change together.
    filter["fields"]["mesh"] = "Meshes/RinkBoards";
    OrderedJson renderer;
    renderer["type"] = "MeshRenderer";
    renderer["fields"]["materials"] = {"Graphics/Board_Mat"};
    OrderedJson collider;
    collider["type"] = "ChainCollider";
    OrderedJson boards;
    boards["name"] = "Boards";
    boards["layer"] = 9;
    boards["components"] = {path, tiling, filter, renderer, collider};
    OrderedJson file;
    file["objects"] = {boards};
    return file;
}

}  // namespace boards
