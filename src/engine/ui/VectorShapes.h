#pragma once
// ShapeBuilder: fills a sprite's picture with flat-coloured shapes, back to front, in the
// picture's own box (y up). Every shape is a convex polygon with a soft edge (a ring of
// transparent vertices a screen pixel outside it, see Sprite.h); shapes that are not convex
// (a ring, a star, a bent handle) are made of convex pieces of one colour, whose overlapping
// soft edges cannot be seen since they blend a colour over itself. So a picture's pieces may
// be translucent only where they do not touch one another (a shine on a coin).
//
// Circles and arcs take more corners the larger they are, enough for a picture drawn at a few
// hundred pixels.
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

class ShapeBuilder {
public:
    explicit ShapeBuilder(Sprite& out) : _out(out) {}

    // Shapes given from now on are turned by `degrees` (counter-clockwise) about `pivot`.
    void Turn(Vec2 pivot, float degrees);
    void NoTurn() { _turned = false; }

    // A convex polygon, its corners in either winding.
    void Polygon(std::span<const Vec2> corners, const Color& color);
    void Triangle(Vec2 a, Vec2 b, Vec2 c, const Color& color);
    void Rectangle(Vec2 lo, Vec2 hi, const Color& color);
    // Corners rounded by `radius` (at most half the shorter side).
    void RoundedRect(Vec2 lo, Vec2 hi, float radius, const Color& color);
    void Circle(Vec2 centre, float radius, const Color& color);
    void Ellipse(Vec2 centre, Vec2 radii, const Color& color);
    // The part of a disc cut off by the chord from `fromDegrees` to `toDegrees` (counter-
    // clockwise from +x; at most 360 apart): a half disc is 0 to 180.
    void Cap(Vec2 centre, float radius, float fromDegrees, float toDegrees, const Color& color);
    // A band `width` wide along a circle of `radius`, from `fromDegrees` to `toDegrees`
    // (counter-clockwise): a ring is 0 to 360.
    void Arc(Vec2 centre, float radius, float width, float fromDegrees, float toDegrees, const Color& color);
    // A straight stroke from `a` to `b`, `width` wide, with round ends.
    void Capsule(Vec2 a, Vec2 b, float width, const Color& color);
    // A five-pointed star, a point straight up, its points `outer` from the centre and its
    // inner corners `inner`.
    void Star(Vec2 centre, float outer, float inner, const Color& color);

private:
    Vec2 Place(Vec2 p) const;
    static int CornersFor(float radius, float degrees);

    Sprite& _out;
    std::vector<Vec2> _corners;  // the polygon being built
    bool _turned = false;
    Vec2 _pivot{0, 0};
    float _cos = 1, _sin = 0;
};

// Colour helpers for pictures: `c` darker (its red, green and blue times `k`), and `c` moved
// towards white by `t`.
Color Darker(const Color& c, float k);
Color Lighter(const Color& c, float t);

}  // namespace engine::ui
