/*
 * Turns outlines into triangles appended to a sprite's vertex and index lists. The round shapes
 * sample their curves into a corner list, with CornersFor choosing how many steps, and hand it to
 * Polygon, which alone writes to the sprite. Polygon applies the current turn, drops repeated
 * corners, fixes the winding, then emits a solid fan and a fading rim. Arc and Star call it once
 * per convex piece. Nothing is sorted, so the order of calls is the order of the triangles, and a
 * turn affects only the shapes added after it.
 */
#include "engine/ui/VectorShapes.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// How far (screen pixels) the soft edge reaches out from a shape.
constexpr float FRINGE_PIXELS = 1.0f;
// A sharp corner's soft edge is pushed out further along its bisector, up to this many times
// the edge's own push, so the ring keeps its width along both sides.
constexpr float MAX_MITER = 2.5f;

// Positive when b lies counter-clockwise of a; summed around an outline it gives twice the signed
// area.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

Color Darker(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Moves each channel the fraction t of its way to 1 and keeps alpha: 0.2 with t = 0.5 becomes 0.6.
Color Lighter(const Color& c, float t) {
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

// The sine and cosine are worked out once here, as Place runs for every corner. A second call
// replaces the first turn; the two do not add up.
void ShapeBuilder::Turn(Vec2 pivot, float degrees) {
    _turned = true;
    _pivot = pivot;
    _cos = std::cos(degrees * DEG2RAD);
    _sin = std::sin(degrees * DEG2RAD);
}

Vec2 ShapeBuilder::Place(Vec2 p) const {
    if (!_turned) return p;
    Vec2 d = p - _pivot;
    return _pivot + Vec2(d.x * _cos - d.y * _sin, d.x * _sin + d.y * _cos);
}

int ShapeBuilder::CornersFor(float radius, float degrees) {
    // About one corner per 1/160 of the box along the curve, never fewer than a circle of 16.
    float full = std::clamp(radius * 160.0f, 16.0f, 64.0f);
    // Radius 0.25 gives 40 steps for a full circle, so 10 for 90 degrees. The minimum of 2 also
    // keeps callers from dividing by zero when the sweep is 0.
    return std::max(2, static_cast<int>(std::ceil(full * std::abs(degrees) / 360.0f)));
}

void ShapeBuilder::Polygon(std::span<const Vec2> corners, const Color& color) {
    _corners.clear();
    for (Vec2 p : corners) {
        // Turning comes first, so the edge normals below are taken from the turned outline.
        p = Place(p);
        // Corners that coincide would give an edge without a direction.
        if (_corners.empty() || glm::distance(p, _corners.back()) > 1e-6f) _corners.push_back(p);
    }
    // The loop above compares only neighbours in the list. This closes the outline, for instance
    // when a full sweep ends where it began.
    while (_corners.size() > 1 && glm::distance(_corners.front(), _corners.back()) <= 1e-6f)
        _corners.pop_back();
    const std::size_t n = _corners.size();
    if (n < 3) return;
    float area = 0;
    for (std::size_t i = 0; i < n; ++i) area += Cross(_corners[i], _corners[(i + 1) % n]);
    // Corners all on one line enclose nothing and add nothing to the sprite.
    if (std::abs(area) < 1e-9f) return;
    if (area < 0) std::reverse(_corners.begin(), _corners.end());  // counter-clockwise from here on

    // Indices are absolute, so they start from the vertices already present. The n solid corners
    // come first and their n transparent twins follow, twin i at base + n + i. A rectangle adds 8
    // vertices and 10 triangles: 2 in the fan, 8 in the rim.
    auto base = static_cast<std::uint32_t>(_out.vertices.size());
    auto count = static_cast<std::uint32_t>(n);
    for (const Vec2& p : _corners) _out.vertices.push_back({p, {0, 0}, color});
    // A fan from the first corner covers the outline exactly only because it is convex.
    for (std::uint32_t i = 1; i + 1 < count; ++i)
        _out.indices.insert(_out.indices.end(), {base, base + i, base + i + 1});
    // The soft edge: each corner again, transparent, pushed out along the outward bisector of
    // its two edges (counter-clockwise, an edge's outward normal is its direction turned right).
    Color clear = color;
    clear.a = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 before = glm::normalize(_corners[i] - _corners[(i + n - 1) % n]);
        Vec2 after = glm::normalize(_corners[(i + 1) % n] - _corners[i]);
        Vec2 n1(before.y, -before.x), n2(after.y, -after.x);
        Vec2 bisector = n1 + n2;
        float length = glm::length(bisector);
        // Two edges that double back have opposite normals that cancel out, leaving no bisector to
        // normalise.
        bisector = length > 1e-6f ? bisector / length : n1;
        // Dividing by the cosine between bisector and normal keeps the rim one fringe wide
        // measured across each edge. A right angle gives 1 / 0.707, about 1.41; the limit takes
        // over once the corner is sharper than about 47 degrees.
        float miter = std::min(1.0f / std::max(glm::dot(bisector, n1), 1e-3f), MAX_MITER);
        // The position stays on the corner; the push goes in the separate offset, in pixels, so it
        // does not scale with the picture's units.
        _out.vertices.push_back({_corners[i], bisector * (miter * FRINGE_PIXELS), clear});
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t j = (i + 1) % count;
        _out.indices.insert(_out.indices.end(), {base + i, base + j, base + count + j, base + i,
                                                 base + count + j, base + count + i});
    }
}

void ShapeBuilder::Triangle(Vec2 a, Vec2 b, Vec2 c, const Color& color) {
    const Vec2 corners[] = {a, b, c};
    Polygon(corners, color);
}

void ShapeBuilder::Rectangle(Vec2 lo, Vec2 hi, const Color& color) {
    const Vec2 corners[] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    Polygon(corners, color);
}

void ShapeBuilder::RoundedRect(Vec2 lo, Vec2 hi, float radius, const Color& color) {
    // Needs lo no greater than hi on both axes, since std::clamp requires ordered bounds.
    radius = std::clamp(radius, 0.0f, 0.5f * std::min(hi.x - lo.x, hi.y - lo.y));
    if (radius <= 1e-4f) {
        Rectangle(lo, hi, color);
        return;
    }
    std::vector<Vec2> corners;
    const Vec2 centres[] = {{hi.x - radius, lo.y + radius},
                            {hi.x - radius, hi.y - radius},
                            {lo.x + radius, hi.y - radius},
                            {lo.x + radius, lo.y + radius}};
    const int steps = CornersFor(radius, 90);
    for (int k = 0; k < 4; ++k) {
        float start =
            -90.0f + 90.0f * static_cast<float>(k);  // bottom right, top right, top left, bottom left
        // Both ends of each quarter are included, so the straight sides arise between one
        // quarter's last corner and the next one's first. When the radius is half a side those two
        // meet, and Polygon drops the repeat.
        for (int i = 0; i <= steps; ++i) {
            float a = (start + 90.0f * static_cast<float>(i) / static_cast<float>(steps)) * DEG2RAD;
            corners.push_back(centres[k] + radius * Vec2(std::cos(a), std::sin(a)));
        }
    }
    Polygon(corners, color);
}

void ShapeBuilder::Circle(Vec2 centre, float radius, const Color& color) {
    Ellipse(centre, {radius, radius}, color);
}

void ShapeBuilder::Ellipse(Vec2 centre, Vec2 radii, const Color& color) {
    const int steps = CornersFor(std::max(radii.x, radii.y), 360);
    std::vector<Vec2> corners;
    // Stops before steps, whose angle would repeat the first corner.
    for (int i = 0; i < steps; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(steps);
        corners.push_back(centre + Vec2(radii.x * std::cos(a), radii.y * std::sin(a)));
    }
    Polygon(corners, color);
}

void ShapeBuilder::Cap(Vec2 centre, float radius, float fromDegrees, float toDegrees, const Color& color) {
    const float sweep = std::clamp(toDegrees - fromDegrees, 0.0f, 360.0f);
    const int steps = CornersFor(radius, sweep);
    std::vector<Vec2> corners;
    for (int i = 0; i <= steps; ++i) {
        float a = (fromDegrees + sweep * static_cast<float>(i) / static_cast<float>(steps)) * DEG2RAD;
        corners.push_back(centre + radius * Vec2(std::cos(a), std::sin(a)));
    }
    // The closing edge from last corner to first is the chord. The outline stays convex even
    // beyond 180 degrees.
    Polygon(corners, color);
}

void ShapeBuilder::Arc(Vec2 centre, float radius, float width, float fromDegrees, float toDegrees,
                       const Color& color) {
    const float sweep = toDegrees - fromDegrees;
    const int steps = CornersFor(radius, sweep);
    const float inner = radius - width * 0.5f, outer = radius + width * 0.5f;
    for (int i = 0; i < steps; ++i) {
        float a0 = (fromDegrees + sweep * static_cast<float>(i) / static_cast<float>(steps)) * DEG2RAD;
        float a1 = (fromDegrees + sweep * static_cast<float>(i + 1) / static_cast<float>(steps)) * DEG2RAD;
        Vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
        // Neighbouring pieces share the edge at their common angle. If width is twice the radius,
        // inner is 0 and each piece shrinks to a triangle at the centre.
        const Vec2 piece[] = {centre + d0 * inner, centre + d0 * outer, centre + d1 * outer,
                              centre + d1 * inner};
        Polygon(piece, color);
    }
}

void ShapeBuilder::Capsule(Vec2 a, Vec2 b, float width, const Color& color) {
    const float r = width * 0.5f;
    Vec2 along = b - a;
    if (glm::length(along) < 1e-6f) {
        Circle(a, r, color);
        return;
    }
    // With a at the origin and b at (1, 0) the heading is 0: the end at b runs from -90 to 90
    // degrees, the end at a from 90 to 270, and the closing edges form the straight sides.
    const float heading = std::atan2(along.y, along.x) / DEG2RAD;
    const int steps = CornersFor(r, 180);
    std::vector<Vec2> corners;
    for (int i = 0; i <= steps; ++i) {  // round end at b, then round end at a
        float t = (heading - 90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(steps)) * DEG2RAD;
        corners.push_back(b + r * Vec2(std::cos(t), std::sin(t)));
    }
    for (int i = 0; i <= steps; ++i) {
        float t = (heading + 90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(steps)) * DEG2RAD;
        corners.push_back(a + r * Vec2(std::cos(t), std::sin(t)));
    }
    Polygon(corners, color);
}

void ShapeBuilder::Star(Vec2 centre, float outer, float inner, const Color& color) {
    Vec2 tips[5], notches[5];
    for (int i = 0; i < 5; ++i) {
        float a = (90.0f + 72.0f * static_cast<float>(i)) * DEG2RAD;
        float b = (90.0f + 36.0f + 72.0f * static_cast<float>(i)) * DEG2RAD;
        tips[i] = centre + outer * Vec2(std::cos(a), std::sin(a));
        notches[i] = centre + inner * Vec2(std::cos(b), std::sin(b));
    }
    Polygon(notches, color);  // the pentagon in the middle, then a point on each of its sides
    // Tip i stands between notches i - 1 and i, with + 4 wrapping the index: tip 0 at 90 degrees
    // uses notch 4 at 54 and notch 0 at 126.
    for (int i = 0; i < 5; ++i) Triangle(notches[(i + 4) % 5], tips[i], notches[i], color);
}

}  // namespace engine::ui
