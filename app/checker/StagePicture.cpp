/*
 * Turns the objects of a stage into flat coloured shapes and those into pixels. CaptureStage walks
 * the colliders, teleports and places, sorts what it finds into layers, and joins the layers from
 * back to front while growing the world rectangle they cover. DrawStage maps that rectangle onto
 * an image, and ContactSheet sets finished images out in a grid. Colliders describe their geometry
 * to FlatSink, which drops the height. Capture and drawing share nothing but the StageDrawing,
 * which holds plain values, so drawing does not go back to the scene.
 */
#include "checker/StagePicture.h"

#include <algorithm>
#include <cmath>

#include "actors/Disk.h"
#include "actors/IceHole.h"
#include "actors/PlayerPlace.h"
#include "actors/Teleport.h"
#include "engine/SceneObject.h"
#include "engine/physics/Collider.h"
#include "level/BossObstacle.h"
#include "level/Level.h"
#include "util/TransformDeepChildExtension.h"

namespace checker {

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr Rgba BACKGROUND{38, 42, 48, 255};
constexpr Rgba ICE{214, 236, 246, 255};
constexpr Rgba CAMERA_FRAME{150, 150, 150, 255};
constexpr Rgba SOLID{52, 60, 74, 255};
constexpr Rgba TRIGGER{90, 110, 140, 255};
constexpr Rgba GATES{220, 40, 40, 255};
constexpr Rgba BOSS{150, 20, 60, 255};
constexpr Rgba PLACE_RING{70, 120, 200, 255};
constexpr Rgba PLAYER{25, 40, 90, 255};
constexpr Rgba BEGIN{30, 170, 70, 255};
constexpr Rgba BEGIN_AREA{30, 170, 70, 50};
constexpr Rgba COIN{245, 200, 20, 255};
constexpr Rgba KEY{250, 130, 20, 255};
constexpr Rgba HOLE{20, 40, 120, 255};
constexpr Rgba TELEPORT{150, 70, 210, 255};
constexpr Rgba TELEPORT_LINK{150, 70, 210, 150};
constexpr Rgba TITLE{255, 255, 255, 255};

// World z becomes the flat y, so wherever the code below reads .y of a Vec2 it means world z.
Vec2 Flat(const Vec3& p) { return {p.x, p.z}; }

// The outline on the plane of points seen from above (Andrew's monotone chain).
std::vector<Vec2> Hull(std::vector<Vec2> pts) {
    // The chain needs its points in order of x, then y. Sorting also brings equal points together,
    // which unique needs to remove them.
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    // Positive when o, a, b turn left. The loops pop on zero too, so corners on a straight edge
    // go: for (0,0), (1,0), (2,0) the product is 0 and the middle point is dropped.
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    // Room for both passes: the lower chain holds at most n points and the upper one adds at most
    // n - 1.
    std::vector<Vec2> h(pts.size() * 2);
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // The upper chain runs back from the second-last point, as i is decremented before the body.
    // `t` stops it from popping the end of the lower chain, where the two meet.
    for (std::size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // The upper chain ends on the starting point, which is already h[0], so the last entry is cut.
    // Points that lie on one line come out as two.
    h.resize(k - 1);
    return h;
}

// A collider's footprint as flat shapes in world space.
class FlatSink final : public engine::ShapeSink {
public:
    void Sphere(const Vec3& c, float r) override {
        FlatShape s;
        s.kind = FlatShape::Kind::Circle;
        s.center = Flat(c);
        s.radius = r;
        shapes.push_back(s);
    }
    // From above a capsule is the hull of its two end circles. When it stands upright both rings
    // fall on the same spot and Hull removes the repeats.
    void Capsule(const Vec3& a, const Vec3& b, float r) override {
        std::vector<Vec2> pts = CirclePoints(Flat(a), r, 16);
        std::vector<Vec2> more = CirclePoints(Flat(b), r, 16);
        pts.insert(pts.end(), more.begin(), more.end());
        Polygon(Hull(std::move(pts)));
    }
    void ConvexHull(const Vec3* points, std::size_t count) override {
        std::vector<Vec2> pts;
        for (std::size_t i = 0; i < count; ++i) pts.push_back(Flat(points[i]));
        Polygon(Hull(std::move(pts)));
    }
    void Triangle(const Vec3& a, const Vec3& b, const Vec3& c) override { Polygon({Flat(a), Flat(b), Flat(c)}); }

    std::vector<FlatShape> shapes;

private:
    // A shape seen edge-on can shrink to two points or one, which enclose nothing, so it is left
    // out here.
    void Polygon(std::vector<Vec2> pts) {
        if (pts.size() < 3) return;
        FlatShape s;
        s.points = std::move(pts);
        shapes.push_back(std::move(s));
    }
};

// One collider may report several shapes, so the style is applied to the whole list after it has
// described itself. `width` matters for outlines alone; filled shapes are drawn without it.
std::vector<FlatShape> Footprint(const engine::Collider& collider, Rgba color, bool filled, float width = 2) {
    FlatSink sink;
    const engine::Node& n = collider.GetNode();
    collider.DescribeShape(n.LocalToWorldMatrix(), n.LossyScale(), sink);
    for (FlatShape& s : sink.shapes) {
        s.color = color;
        s.filled = filled;
        s.width = width;
    }
    return sink.shapes;
}

FlatShape Circle(Vec2 c, float r, Rgba color, bool filled, float width = 2) {
    FlatShape s;
    s.kind = FlatShape::Kind::Circle;
    s.center = c;
    s.radius = r;
    s.color = color;
    s.filled = filled;
    s.width = width;
    return s;
}

// The corners go round the rectangle in order, as a polygon needs. The height of the bounds plays
// no part.
FlatShape Rect(const engine::Bounds& b, Rgba color, bool filled, float width = 2) {
    FlatShape s;
    Vec3 lo = b.Min(), hi = b.Max();
    s.points = {{lo.x, lo.z}, {hi.x, lo.z}, {hi.x, hi.z}, {lo.x, hi.z}};
    s.color = color;
    s.filled = filled;
    s.width = width;
    return s;
}

// `filled` keeps its default, which DrawStage does not look at for lines.
FlatShape Segment(Vec2 a, Vec2 b, Rgba color, float width) {
    FlatShape s;
    s.kind = FlatShape::Kind::Line;
    s.points = {a, b};
    s.color = color;
    s.width = width;
    return s;
}

// The ice asset's field, chosen as the stage chooses it: the ai-ice asset over the snowdrift.
const engine::SceneObject* IceField(const engine::SceneObject& root) {
    using game::TransformDeepChildExtension::FindDeepChildNameStartsWith;
    engine::Node* ice = FindDeepChildNameStartsWith(root.GetNode(), "ai_ice");
    if (!ice) ice = FindDeepChildNameStartsWith(root.GetNode(), "snowdrift");
    if (!ice) return nullptr;
    // The tag is searched for below the chosen asset alone. An ai_ice asset without one gives
    // null, even if a separate snowdrift has a tag.
    auto* tag = ice->Owner().GetComponentInChildren<game::IceFieldTag>(true);
    return tag ? &tag->GetSceneObject() : nullptr;
}

// The first point sets both corners; without that the default (0, 0) would stretch the rectangle
// to the origin. Points (4, 7) and (6, 5) give min (4, 5) and max (6, 7).
void Grow(StageDrawing& d, Vec2 p) {
    if (d.empty) {
        d.min = d.max = p;
        d.empty = false;
        return;
    }
    d.min = glm::min(d.min, p);
    d.max = glm::max(d.max, p);
}

}  // namespace

StageDrawing CaptureStage(const engine::SceneObject& root, bool activeOnly) {
    auto shown = [activeOnly](const engine::SceneObject& o) { return !activeOnly || o.ActiveInHierarchy(); };
    // A root without a Level can still be drawn: it just has no gates, no begin place and no
    // camera frame.
    const game::Level* level = root.GetComponent<game::Level>();
    const engine::SceneObject* gates = level ? level->gates.Get() : nullptr;
    const game::PlayerPlace* begin = level ? level->beginPlayerPlace.Get() : nullptr;

    // One list per layer, so the order in which components are found does not decide what covers
    // what between layers.
    std::vector<FlatShape> ice, outlines, solids, gateShapes, holes, links, teleports, rings, players, pickups;
    // The field goes in before the camera frame, which keeps the frame visible on top of the ice.
    if (const engine::SceneObject* field = IceField(root))
        ice.push_back(Rect(game::Level::CalculateBounds(*field), ICE, true));
    if (level && level->cameraBounds.extents != Vec3(0.0f)) ice.push_back(Rect(level->cameraBounds, CAMERA_FRAME, false, 1));

    auto append = [](std::vector<FlatShape>& to, std::vector<FlatShape> shapes) {
        to.insert(to.end(), shapes.begin(), shapes.end());
    };
    // Inactive objects are asked for here as well, and `shown` decides whether they stay.
    // Filtering in the query would lose them when activeOnly is false.
    for (const engine::Collider* c : root.GetComponentsInChildren<engine::Collider>(true)) {
        const engine::SceneObject& o = c->GetSceneObject();
        if (!shown(o) || !c->Enabled() || !c->HasGeometry()) continue;
        // Places and the puck are drawn from their own settings, not their volumes.
        if (o.GetComponentInParent<game::PlayerPlace>() || o.GetComponentInParent<game::Disk>()) continue;
        // The first test that fits decides, so the order matters: a teleport's collider below the
        // gates counts as a teleport, and a coin that is a trigger is filled as a coin instead of
        // outlined. Gates and boss parts keep their colour either way and show a trigger as an
        // outline.
        if (o.CompareTag("Coin")) {
            append(pickups, Footprint(*c, COIN, true));
        } else if (o.CompareTag("Key")) {
            append(pickups, Footprint(*c, KEY, true));
        } else if (o.CompareTag("IceHole") || o.GetComponent<game::IceHole>()) {
            append(holes, Footprint(*c, HOLE, true));
        } else if (o.GetComponent<game::Teleport>()) {
            append(teleports, Footprint(*c, TELEPORT, true));
        } else if (gates && o.GetNode().IsChildOf(gates->GetNode())) {
            append(gateShapes, Footprint(*c, GATES, !c->IsTrigger()));
        } else if (o.GetComponentInParent<game::BossObstacle>()) {
            append(solids, Footprint(*c, BOSS, !c->IsTrigger()));
        } else if (c->IsTrigger()) {
            append(outlines, Footprint(*c, TRIGGER, false));
        } else {
            append(solids, Footprint(*c, SOLID, true));
        }
    }
    for (const game::Teleport* t : root.GetComponentsInChildren<game::Teleport>(true)) {
        if (!shown(t->GetSceneObject())) continue;
        Vec2 at = Flat(t->GetNode().Position());
        // Where the puck leaves this teleport when it is the exit.
        links.push_back(Segment(at, at + Flat(t->GetNode().Forward()) * 1.5f, TELEPORT, 3));
        // Two teleports that point at each other get this line twice, once from either end. It is
        // drawn even when the partner itself is hidden.
        if (const game::Teleport* partner = t->connected.Get())
            links.push_back(Segment(at, Flat(partner->GetNode().Position()), TELEPORT_LINK, 2));
    }
    for (const game::PlayerPlace* p : root.GetComponentsInChildren<game::PlayerPlace>(true)) {
        if (!shown(p->GetSceneObject())) continue;
        const engine::SceneObject* core = p->orbitCore.Get();
        // The ring is centred on the orbit core. A place without one is drawn at its own position
        // so that it still shows up.
        Vec2 at = Flat(core ? core->GetNode().Position() : p->GetNode().Position());
        bool isBegin = p == begin;
        // The tinted disc goes in ahead of the ring, so the ring is drawn over it.
        if (isBegin) rings.push_back(Circle(at, p->grabRadius, BEGIN_AREA, true));
        rings.push_back(Circle(at, p->grabRadius, isBegin ? BEGIN : PLACE_RING, false, isBegin ? 3 : 2));
        // The dot has a fixed radius of 0.5 world units, not taken from the player object.
        players.push_back(Circle(at, 0.5f, isBegin ? BEGIN : PLAYER, true));
    }

    StageDrawing d;
    // This order is the stacking order: later groups cover earlier ones, with pickups on top.
    // Pointers are used so that the loop can move the lists out instead of copying the groups into
    // the braces.
    for (auto* group : {&ice, &outlines, &solids, &gateShapes, &holes, &links, &teleports, &rings, &players, &pickups})
        append(d.shapes, std::move(*group));
    for (const FlatShape& s : d.shapes) {
        // A circle counts by its bounding square: centre (2, 3) with radius 1 adds (1, 2) and (3,
        // 4). Line widths are in pixels and do not count.
        if (s.kind == FlatShape::Kind::Circle) {
            Grow(d, s.center - Vec2(s.radius));
            Grow(d, s.center + Vec2(s.radius));
        } else {
            for (Vec2 p : s.points) Grow(d, p);
        }
    }
    return d;
}

Image DrawStage(const StageDrawing& d, const std::string& title, float ppu, int maxSide) {
    constexpr float MARGIN = 1;  // world units around everything
    // With nothing captured a 10 x 10 area around the origin is shown, so the image still has a
    // size: at 12 pixels per unit it is 120 wide and 134 high, title band included.
    Vec2 lo = d.empty ? Vec2(-5, -5) : d.min - Vec2(MARGIN);
    Vec2 hi = d.empty ? Vec2(5, 5) : d.max + Vec2(MARGIN);
    Vec2 size = hi - lo;
    float longest = std::max(size.x, size.y);
    // The longer side sets one scale for both axes, which keeps the proportions. 200 units at 12
    // would need 2400 pixels, so with a limit of 1600 the scale drops to 8.
    if (longest * ppu > static_cast<float>(maxSide)) ppu = static_cast<float>(maxSide) / longest;
    constexpr int TITLE_BAND = 14;
    // Rounding up keeps the last, partly covered row and column. The title band adds to the
    // height, and px moves the shapes down by the same amount.
    Image img(static_cast<int>(std::ceil(size.x * ppu)), static_cast<int>(std::ceil(size.y * ppu)) + TITLE_BAND, BACKGROUND);
    // +z is up the picture, so the gates are at the top as the player sees them.
    auto px = [&](Vec2 w) { return Vec2((w.x - lo.x) * ppu, (hi.y - w.y) * ppu + TITLE_BAND); };
    for (const FlatShape& s : d.shapes) {
        switch (s.kind) {
            case FlatShape::Kind::Circle: {
                // The lower limit keeps small circles visible at low scales. A radius of 0.5 is 6
                // pixels at scale 12, but at scale 2 it would be 1 and is raised to 1.5.
                float r = std::max(s.radius * ppu, 1.5f);
                if (s.filled)
                    img.FillCircle(px(s.center), r, s.color);
                else
                    img.StrokeCircle(px(s.center), r, s.width, s.color);
                break;
            }
            case FlatShape::Kind::Polygon: {
                std::vector<Vec2> pts;
                for (Vec2 p : s.points) pts.push_back(px(p));
                if (s.filled)
                    img.FillPolygon(pts, s.color);
                else
                    img.StrokePolygon(pts, s.width, s.color);
                break;
            }
            case FlatShape::Kind::Line:
                // Reads two points without checking; Segment, which makes the lines, supplies
                // exactly two.
                img.Line(px(s.points[0]), px(s.points[1]), s.width, s.color);
                break;
        }
    }
    // Written last so that no shape covers it.
    img.Text(3, 3, title, TITLE);
    return img;
}

Image ContactSheet(const std::vector<Thumbnail>& stages, int cellWidth, int cellHeight) {
    constexpr int PAD = 6, LABEL = 14;
    int n = static_cast<int>(stages.size());
    // At least one column, since the row count divides by it; no stages gives a sheet with one
    // blank cell. 20 stages give 16 columns and (20 + 15) / 16 = 2 rows.
    int columns = std::max(1, std::min(n, 16));
    int rows = std::max(1, (n + columns - 1) / columns);
    // The step from one cell to the next, padding included. The default cell size gives 166 x 300,
    // so 16 columns and 2 rows make a sheet of 2662 x 606, with one more PAD closing the right and
    // bottom edges.
    int cw = cellWidth + PAD, ch = cellHeight + LABEL + PAD;
    Image sheet(columns * cw + PAD, rows * ch + PAD, {20, 22, 26, 255});
    for (int i = 0; i < n; ++i) {
        // Cells fill row by row. With 16 columns and default cells, i = 17 is column 1 of row 1,
        // at x = 172 and y = 306.
        int x = PAD + (i % columns) * cw, y = PAD + (i / columns) * ch;
        const Thumbnail& t = stages[static_cast<std::size_t>(i)];
        sheet.Text(static_cast<float>(x), static_cast<float>(y + 2), t.name,
                   t.failed ? Rgba{255, 90, 90, 255} : Rgba{230, 230, 230, 255});
        sheet.DrawScaled(t.image, x, y + LABEL, cellWidth, cellHeight);
    }
    return sheet;
}

}  // namespace checker
