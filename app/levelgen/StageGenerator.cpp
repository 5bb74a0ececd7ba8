/*
 * Builds the JSON of one stage from its family's ramps and a random stream of its own. The route
 * comes first: places and the straight lanes the puck takes between them. Teleports, keys, holes
 * and obstacles are then fitted around those lanes, collecting finished entries in _items and
 * occupied ground in _taken. Random candidates are drawn and thrown away until one passes the
 * distance tests or the attempts run out. All draws share one stream, so adding, removing or
 * moving a draw changes everything drawn after it in the stage. _items and _taken are never
 * cleared here, so one object serves one Generate call.
 */
#include "StageGenerator.h"

#include <algorithm>
#include <cmath>

namespace levelgen {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double FIELD_X = 8.0;          // places stay this far from the middle at most
constexpr double BOARD_X = 9.6;          // nothing reaches past this
constexpr double BOARD_Z = 19.4;
// The boards round the rink's corners on circles about these centres (the boards' description,
// content/templates/RinkBoards.board.json); past them nothing reaches closer to the boards than
// it may on the straight sides.
constexpr double CORNER_X = 7.0;
constexpr double CORNER_Z = 17.0;
// 2.6, so the arc ends exactly at the side limit of x = 9.6. Along z it would reach 19.6, where
// BOARD_Z at 19.4 is the tighter limit.
constexpr double CORNER_REACH = BOARD_X - CORNER_X;
constexpr double GOAL_Z = 17.4;          // the middle of the gates' trigger
constexpr double BOSS_Z = 13.5;  // close to the gates, where the puck meets it
constexpr double GRAB = 4.0;             // a place catches the puck this close
constexpr double PLACE_SPACING = 6.5;
constexpr double LANE_TO_PLACE = GRAB + 0.6;  // a pass must not run through a third place's ring
constexpr double LANE_CLEARANCE = 1.7;   // the puck leaves about a unit off its place's centre

double Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Projects p onto the line through a and b and clamps the foot to the segment. A segment of no
// length gives t = 0 and so the plain distance to a; round keepouts, whose two ends are the same
// point, depend on that.
double PointSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dz = b.z - a.z;
    const double len2 = dx * dx + dz * dz;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return Distance(p, {a.x + dx * t, a.z + dz * t});
}

// The sign tells on which side of the line from o through a the point b lies; 0 means all three
// are in line. SegmentSegment uses only the sign.
double Cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); }

// Segments that properly cross have distance 0, which the end points alone would miss:
// (-1,0)-(1,0) and (0,-1)-(0,1) cross, yet each end is 1 away from the other segment. The strict
// signs leave touching and collinear segments to the end point distances, which are right for
// them.
double SegmentSegment(Point a, Point b, Point c, Point d) {
    const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return 0;
    return std::min({PointSegment(a, c, d), PointSegment(b, c, d), PointSegment(c, a, b), PointSegment(d, a, b)});
}

Json Vec(double x, double y, double z) { return Json::array({Snap(x), Snap(y), Snap(z)}); }
Json At(Point p, double y = 0) { return Vec(p.x, y, p.z); }
Json Ref(const std::string& id) { return Json{{"ref", id}}; }

// Yaw in degrees that turns +z towards `d` (towards +x for positive angles).
double Yaw(Point from, Point to) { return std::atan2(to.x - from.x, to.z - from.z) * 180.0 / PI; }

Json Entry(const std::string& templateName, Point p, double y = 0) {
    Json e;
    e["template"] = templateName;
    e["position"] = At(p, y);
    return e;
}

Json Component(const std::string& type, Json fields) {
    Json c;
    c["type"] = type;
    c["fields"] = std::move(fields);
    return c;
}

}  // namespace

// _t is the stage's place in its family, 0 to 1: index 3 of 10 scenes gives 3/9. A family of one
// scene takes 0, the ramps' first value, instead of dividing by zero. The stream depends on the
// scene's name and variant, not on its index. The initializer of _rng reads _scene, so _scene must
// be declared before it in the class.
StageGenerator::StageGenerator(const LevelDescription& description, const Family& family, int index)
    : _description(description),
      _family(family),
      _scene(family.scenes.at(static_cast<std::size_t>(index))),
      _t(family.scenes.size() > 1 ? static_cast<double>(index) / static_cast<double>(family.scenes.size() - 1) : 0),
      _index(index),
      _rng(Rng::ForStage(description.seed, _scene, description.VariantOf(_scene))) {}

// Returns nothing, with `why` set, only when no route could be laid out; an extra that finds no
// room is simply left out of the stage.
std::optional<Json> StageGenerator::Generate(std::string& why) {
    const bool boss = _family.kind == StageKind::Boss;
    // _goal and _movingGates must be set before the layout: the last lane ends at _goal, and
    // LayOutRoute rules out the diagonal shot when the gates move.
    _goal = {0, boss ? BOSS_Z : GOAL_Z};
    _movingGates = _family.kind == StageKind::Simple && _rng.Chance(_family.movingGates.At(_t));
    if (_family.kind == StageKind::Coins ? !LayOutRing() : !LayOutRoute()) {
        why = _scene + ": no route fits the family's settings";
        return std::nullopt;
    }
    // The gates' mouth (and the boss's band) stay free of obstacles.
    _taken.push_back({{-3, GOAL_Z}, {3, GOAL_Z}, 1.6});
    if (boss) _taken.push_back({{-3.2, BOSS_Z}, {3.2, BOSS_Z}, 1.4});

    // Teleports go first because they change the lanes: the pass now ends at the entrance and a
    // new lane starts at the exit. Keys, holes and obstacles must see the lanes as they finally
    // are.
    if (_family.kind == StageKind::Simple) AddTeleports();
    AddKeys();
    AddHoles();
    AddObstacles();
    if (!boss && _rng.Chance(_family.almostGoal.At(_t))) _items.push_back(Entry("AlmostGoalZone", {0, 15.25}));
    if (boss) _items.push_back(Entry("Boss", {0, BOSS_Z}));

    Json root;
    root["id"] = "stage";
    root["name"] = "Stage";
    // The Level refers to its objects by id, so "rink", "gates" and "p1" below must stay the ids
    // of the children they name.
    root["components"] = Json::array({LevelComponent()});
    Json children = Json::array();
    Json rink;
    rink["template"] = "Rink";
    rink["id"] = "rink";
    children.push_back(rink);
    if (_movingGates) {
        Json gates = Entry("MovingGates", {0, GOAL_Z - 0.4});
        gates["id"] = "gates";
        // Drawn after everything has been placed, so the gates' motion has no influence on the
        // layout.
        const double amplitude = _rng.Grid(1.5, 2.75);
        gates["components"] = Json::array({Component(
            "GateMoveable", Json{{"speed", Snap(_rng.Range(0.5, 0.8))}, {"amplitude", Vec(amplitude, 0, 0)}, {"angularSpeed", 0}})});
        children.push_back(gates);
        Json text;
        text["name"] = "GoalText";
        text["position"] = Vec(0, 0, 15);
        text["components"] = Json::array({Json{{"type", "GoalTextEffect"}}});
        children.push_back(text);
    } else {
        Json gates;
        gates["template"] = "Gates";
        gates["id"] = "gates";
        children.push_back(gates);
    }
    children.push_back(Stands());
    children.push_back(Crowd());
    for (int i = 0; i < static_cast<int>(_places.size()); ++i) children.push_back(Place(i));
    for (Json& item : _items) children.push_back(std::move(item));
    root["children"] = std::move(children);
    Json file;
    file["objects"] = Json::array({root});
    return file;
}

// Works backwards from the goal: the last place is chosen for its shot, then each earlier one
// relative to the place it passes to. The steps ignore the rink's limits, so a whole route is
// drawn first and then tested, and one failed test discards all of it. _places and _lanes are
// written only on success.
bool StageGenerator::LayOutRoute() {
    const bool boss = _family.kind == StageKind::Boss;
    const int count = std::clamp(_family.players.IntAt(_t), 2, 6);
    const double diagonal = _family.diagonal.At(_t), sideways = _family.sideways.At(_t);
    for (int attempt = 0; attempt < 20000; ++attempt) {
        std::vector<Point> places(static_cast<std::size_t>(count));
        Point last;
        if (boss) {
            last = {0, _rng.Grid(-3, 3)};
        } else if (!_movingGates && _rng.Chance(diagonal * 0.6)) {
            // Equal distances in x and z make the 45 degrees: d = 7 puts the place at (7, 10.4) or
            // (-7, 10.4), 7 short of the goal at z = 17.4. A d above 8 goes beyond FIELD_X and is
            // thrown out below.
            const double d = _rng.Grid(6.5, 9.5);
            last = {_rng.Chance(0.5) ? d : -d, GOAL_Z - d};  // a 45-degree shot at the gates
        } else {
            last = {0, _rng.Grid(1, 9)};
        }
        places.back() = last;
        for (int k = count - 2; k >= 0; --k) {
            const Point next = places[static_cast<std::size_t>(k + 1)];
            // One draw picks the kind of pass. With diagonal 0.3 and sideways 0.2, below 0.3 is
            // diagonal, from there to 0.5 is sideways and the rest goes straight up the ice;
            // shares that add up to 1 leave no straight passes.
            const double r = _rng.Unit();
            Point p;
            if (r < diagonal) {
                const double a = _rng.Grid(5, 8.5);
                p = {next.x + (_rng.Chance(0.5) ? a : -a), next.z - a};
            } else if (r < diagonal + sideways) {
                const double a = _rng.Grid(7, 13);
                p = {next.x + (_rng.Chance(0.5) ? a : -a), next.z};
            } else {
                p = {next.x, next.z - _rng.Grid(7, 12)};
            }
            places[static_cast<std::size_t>(k)] = p;
        }
        // The route must begin well down the ice, so the passes cover some length even with only
        // two places.
        bool ok = places.front().z <= (boss ? -5.0 : -7.0);
        for (const Point& p : places) ok = ok && std::abs(p.x) <= FIELD_X && p.z >= -17 && p.z <= (boss ? 7.5 : 12.5);
        for (std::size_t i = 0; ok && i < places.size(); ++i)
            for (std::size_t j = i + 1; ok && j < places.size(); ++j) ok = Distance(places[i], places[j]) >= PLACE_SPACING;
        std::vector<std::pair<Point, Point>> lanes;
        // Lane l joins places l and l + 1, and the shot comes last. The test below relies on this
        // to skip a lane's own ends; for the shot, l + 1 is past the last place and matches
        // nothing.
        for (std::size_t k = 0; k + 1 < places.size(); ++k) lanes.emplace_back(places[k], places[k + 1]);
        lanes.emplace_back(last, _goal);
        for (std::size_t l = 0; ok && l < lanes.size(); ++l)
            for (std::size_t i = 0; ok && i < places.size(); ++i) {
                if (i == l || i == l + 1) continue;
                ok = PointSegment(places[i], lanes[l].first, lanes[l].second) >= LANE_TO_PLACE;
            }
        if (!ok) continue;
        _places = std::move(places);
        _lanes = std::move(lanes);
        return true;
    }
    return false;
}

// The coin stage's counterpart of LayOutRoute: a closed round of places with coins along its
// sides. The shape comes from the scene's index, so a family cycles through its list, and an
// unknown shape fails at once instead of using up the attempts.
bool StageGenerator::LayOutRing() {
    const std::string& shape = _family.coinShapes[static_cast<std::size_t>(_index) % _family.coinShapes.size()];
    for (int attempt = 0; attempt < 2000; ++attempt) {
        std::vector<Point> ring;
        if (shape == "triangle") {
            // Half the base is also the height, so the two legs run at 45 degrees: a = 7 and z0 =
            // -10 give (-7,-10), (7,-10) and (0,-3).
            const double a = _rng.Grid(6.5, 8), z0 = _rng.Grid(-12, -3);
            ring = {{-a, z0}, {a, z0}, {0, z0 + a}};
        } else if (shape == "square") {
            const double a = _rng.Grid(5.5, 7.5), z0 = _rng.Grid(-14, -4);
            ring = {{-a, z0}, {a, z0}, {a, z0 + 2 * a}, {-a, z0 + 2 * a}};
        } else if (shape == "diamond") {
            const double a = _rng.Grid(6.5, 8), z0 = _rng.Grid(-16, -4);
            ring = {{0, z0}, {a, z0 + a}, {0, z0 + 2 * a}, {-a, z0 + a}};
        } else if (shape == "zigzag") {
            const double a = _rng.Grid(5, 6), z0 = _rng.Grid(-16, -10);
            // Two diagonal legs and one straight side of 4a that closes the round: a = 5 and z0 =
            // -14 give (-5,-14), (5,-4) and (-5,6).
            ring = {{-a, z0}, {a, z0 + 2 * a}, {-a, z0 + 4 * a}};
        } else {
            return false;
        }
        // The triangle, square and diamond are symmetric about x = 0, so mirroring only reverses
        // the way round; the zigzag also moves its straight side across the ice.
        if (_rng.Chance(0.5))
            for (Point& p : ring) p.x = -p.x;
        bool ok = true;
        for (const Point& p : ring) ok = ok && std::abs(p.x) <= FIELD_X && p.z >= -17 && p.z <= 12.5;
        if (!ok) continue;
        _places = ring;
        _lanes.clear();
        // The modulo adds the side from the last place back to the first, so there are as many
        // lanes as places.
        for (std::size_t k = 0; k < ring.size(); ++k) _lanes.emplace_back(ring[k], ring[(k + 1) % ring.size()]);

        // Coins along the sides, clear of the rings where the places catch the puck.
        const int wanted = std::max(1, _family.coins.IntAt(_t));
        std::vector<int> perLane(_lanes.size(), 0), capacity(_lanes.size(), 0);
        int room = 0;
        for (std::size_t l = 0; l < _lanes.size(); ++l) {
            // The room left once 4.3 is kept free at both ends, with 1.4 per coin: a side of 14
            // leaves 5.4, which holds 3 + 1 = 4 coins. A negative length needs its own case,
            // because truncating -0.5 / 1.4 to 0 would still allow one coin.
            const double free = Distance(_lanes[l].first, _lanes[l].second) - 2 * (GRAB + 0.3);
            capacity[l] = free < 0 ? 0 : static_cast<int>(free / 1.4) + 1;
            room += capacity[l];
        }
        // Capping at the total room is what lets the dealing loop end: while coins are left, some
        // side still has space.
        int left = std::min(wanted, room);
        // Deals one coin per side in turn, so the sides stay as even as their capacities allow.
        for (std::size_t l = 0; left > 0; l = (l + 1) % _lanes.size())
            if (perLane[l] < capacity[l]) {
                ++perLane[l];
                --left;
            }
        Json coins = Json::array();
        for (std::size_t l = 0; l < _lanes.size(); ++l) {
            const Point a = _lanes[l].first, b = _lanes[l].second;
            const double length = Distance(a, b), start = GRAB + 0.3, span = length - 2 * start;
            for (int i = 0; i < perLane[l]; ++i) {
                // Each coin sits in the middle of an equal slice of the free stretch. On a side of
                // 14 with 4 coins the slices are 1.35 long and the first coin lies 4.3 + 0.675
                // from the start. Dividing by the length turns that into a share of the side.
                const double s = (start + span * (i + 0.5) / perLane[l]) / length;
                coins.push_back(Entry("Coin", {a.x + (b.x - a.x) * s, a.z + (b.z - a.z) * s}, 0.4));
            }
        }
        Json container;
        container["name"] = "Coins";
        // The count must be read before `coins` is moved away on the next line. It is the number
        // really placed, which can be less than the family asked for.
        container["components"] = Json::array({Component("CoinContainer", Json{{"coinCount", coins.size()}})});
        container["children"] = std::move(coins);
        _items.push_back(std::move(container));
        return true;
    }
    return false;
}

// Replaces the middle of one pass with a jump: the puck enters near the passer and comes out
// elsewhere, on a straight line to the same receiver.
void StageGenerator::AddTeleports() {
    if (!_rng.Chance(_family.teleports.At(_t))) return;
    std::vector<std::size_t> candidates;
    // The last lane is the shot at this point, so it is left out. A pass of at least 9.6 keeps an
    // entrance 4.8 along it outside the circles at both ends.
    for (std::size_t l = 0; l + 1 < _lanes.size(); ++l)  // passes, not the shot
        if (Distance(_lanes[l].first, _lanes[l].second) >= 2 * (GRAB + 0.8)) candidates.push_back(l);
    if (candidates.empty()) return;
    const std::size_t lane = candidates[static_cast<std::size_t>(_rng.Int(0, static_cast<int>(candidates.size()) - 1))];
    const Point from = _lanes[lane].first, to = _lanes[lane].second;
    const double length = Distance(from, to);
    // On a pass from (0,-10) to (0,0) the entrance lies at (0,-5.2).
    const Point entrance{from.x + (to.x - from.x) * (GRAB + 0.8) / length, from.z + (to.z - from.z) * (GRAB + 0.8) / length};
    for (int attempt = 0; attempt < 600; ++attempt) {
        const Point exit{_rng.Grid(-8.5, 8.5), _rng.Grid(-17, 13)};
        const double reach = Distance(exit, to);
        bool ok = reach >= 6.5 && reach <= 13 && Distance(exit, entrance) >= 5;
        for (const Point& p : _places) ok = ok && Distance(exit, p) >= GRAB + 1.2;
        // The receiver is skipped by position, since the new lane has to end there. The other
        // places, the passer included, must stay clear of that lane.
        for (std::size_t i = 0; ok && i < _places.size(); ++i)
            if (Distance(_places[i], to) > 0.01) ok = PointSegment(_places[i], exit, to) >= LANE_TO_PLACE;
        // Neither end may lie near another lane, where a puck meant for a different pass could run
        // into it. The chosen lane is exempt because it leads to the entrance.
        for (std::size_t l = 0; ok && l < _lanes.size(); ++l)
            if (l != lane) ok = PointSegment(exit, _lanes[l].first, _lanes[l].second) >= 2.5 &&
                                PointSegment(entrance, _lanes[l].first, _lanes[l].second) >= 2.5;
        if (!ok) continue;
        const std::string id = "t" + std::to_string(++_teleportPairs);
        Json in = Entry("Teleport", entrance);
        in["id"] = id + "a";
        in["rotation"] = Vec(0, Yaw(entrance, from), 0);  // as an exit it sends the puck back
        // The two ends name each other, "t1a" and "t1b" for the first pair, so each one's partner
        // points back to it.
        in["components"] = Json::array({Component("Teleport", Json{{"type", "A"}, {"connected", Ref(id + "b")}})});
        Json out = Entry("Teleport", exit);
        out["id"] = id + "b";
        out["rotation"] = Vec(0, Yaw(exit, to), 0);
        out["components"] = Json::array({Component("Teleport", Json{{"type", "A"}, {"connected", Ref(id + "a")}})});
        _items.push_back(std::move(in));
        _items.push_back(std::move(out));
        // From here on the lane indices no longer match the places, and the last lane is not the
        // shot any more. The stretch from the entrance to the receiver is no lane now, so
        // obstacles may use it.
        _lanes[lane] = {from, entrance};
        _lanes.emplace_back(exit, to);
        _taken.push_back({entrance, entrance, 0.9});
        _taken.push_back({exit, exit, 0.9});
        return;
    }
}

void StageGenerator::AddKeys() {
    // The random part turns the fraction into a chance: 1.3 gives 1 key in 70% of the draws and 2
    // in the rest, while a whole number stays exact.
    const int count = static_cast<int>(std::floor(_family.keys.At(_t) + _rng.Unit()));
    std::vector<std::size_t> lanes;
    for (std::size_t l = 0; l < _lanes.size(); ++l)
        if (Distance(_lanes[l].first, _lanes[l].second) >= 7) lanes.push_back(l);
    // A lane leaves the list once it has a key, so no lane gets two, and keys beyond the number of
    // long lanes are dropped.
    for (int k = 0; k < count && !lanes.empty(); ++k) {
        const std::size_t pick = static_cast<std::size_t>(_rng.Int(0, static_cast<int>(lanes.size()) - 1));
        const auto [a, b] = _lanes[lanes[pick]];
        lanes.erase(lanes.begin() + static_cast<std::ptrdiff_t>(pick));
        const double s = _rng.Range(0.4, 0.6);
        Json key = Entry("Key", {a.x + (b.x - a.x) * s, a.z + (b.z - a.z) * s}, 0.4);
        if (_rng.Chance(_family.keyChanceShare)) key["components"] = Json::array({Json{{"type", "CollectableChance"}}});
        // Keys are not entered in _taken: they lie on lanes, and Fits keeps later shapes off the
        // lanes anyway.
        _items.push_back(std::move(key));
    }
}

// Tests a shape made of the segment s.a to s.b widened by s.radius, a circle when both ends are
// equal. The clearances are gaps measured from the shape's edge, not from its centre. Checking the
// two ends against the boards is enough, as the rink's outline has no inward bends.
bool StageGenerator::Fits(const Keepout& s, double routeClearance, double placeClearance) const {
    for (Point end : {s.a, s.b}) {
        if (std::abs(end.x) > BOARD_X - s.radius || std::abs(end.z) > BOARD_Z - s.radius) return false;
        // Both are positive only in the corner squares, where the arc is the limit. A circle of
        // radius 1.8 at (7.7, 17.5) passes the straight limits, but its centre is 0.86 from the
        // corner's and only 0.8 is allowed.
        const double cx = std::abs(end.x) - CORNER_X, cz = std::abs(end.z) - CORNER_Z;
        if (cx > 0 && cz > 0 && std::hypot(cx, cz) > CORNER_REACH - s.radius) return false;
    }
    for (const auto& [a, b] : _lanes)
        if (SegmentSegment(s.a, s.b, a, b) < s.radius + routeClearance) return false;
    for (const Point& p : _places)
        if (PointSegment(p, s.a, s.b) < s.radius + placeClearance) return false;
    // Adds a gap of half a unit between neighbouring shapes, on top of both radii.
    for (const Keepout& t : _taken)
        if (SegmentSegment(s.a, s.b, t.a, t.b) < s.radius + t.radius + 0.5) return false;
    return true;
}

void StageGenerator::AddHoles() {
    const int count = static_cast<int>(std::floor(_family.holes.At(_t) + _rng.Unit()));
    constexpr double HOLE = 1.8;  // the trigger's radius at the template's diameter
    // Where the hole takes a puck: its trigger (0.9) and the puck's radius (0.5). A hole that cuts
    // into a place's circle swallows the puck that place has just caught, so it stays clear of
    // every circle, with a little to spare.
    constexpr double HOLE_REACH = 0.9 + 0.5;
    // Fits adds the shape's radius to the clearance, so HOLE is taken off here. The result is 3.9,
    // which puts the hole's centre at least 5.7 from a place's centre.
    constexpr double PLACE_CLEARANCE = GRAB + HOLE_REACH + 0.3 - HOLE;
    for (int k = 0; k < count; ++k)
        for (int attempt = 0; attempt < 400; ++attempt) {
            const auto [a, b] = _lanes[static_cast<std::size_t>(_rng.Int(0, static_cast<int>(_lanes.size()) - 1))];
            const double s = _rng.Range(0.25, 0.75), length = Distance(a, b);
            // Holes sit beside a lane, on either side. Fits asks for 1.8 + 1.7 = 3.5 from the
            // lane, so the smallest offset of 3.6 always clears the lane it was drawn from.
            const double side = (_rng.Chance(0.5) ? 1 : -1) * _rng.Range(3.6, 5.2);
            // Steps sideways along the lane's unit normal: on a lane from (0,0) to (0,10), s = 0.5
            // and side = 4 give (-4, 5).
            const Point c{a.x + (b.x - a.x) * s - (b.z - a.z) / length * side, a.z + (b.z - a.z) * s + (b.x - a.x) / length * side};
            const Keepout hole{c, c, HOLE};
            if (!Fits(hole, LANE_CLEARANCE, PLACE_CLEARANCE)) continue;
            _taken.push_back(hole);
            _items.push_back(Entry("IceHole", {Snap(c.x), Snap(c.z)}));
            break;
        }
}

Point StageGenerator::Shortcut() {
    // Straight lines the route does not use: from a place to the goal, or to a place further on.
    std::vector<std::pair<Point, Point>> lines;
    // The last place is left out because its line to the goal is the shot, and j starts at i + 2
    // because neighbours are joined by a pass. Three places on a route give three lines: first to
    // goal, first to third, second to goal.
    for (std::size_t i = 0; i + 1 < _places.size(); ++i) {
        lines.emplace_back(_places[i], _goal);
        for (std::size_t j = i + 2; j < _places.size(); ++j) lines.emplace_back(_places[i], _places[j]);
    }
    if (lines.empty()) return {_rng.Grid(-8.5, 8.5), _rng.Grid(-16, 14)};
    const auto [a, b] = lines[static_cast<std::size_t>(_rng.Int(0, static_cast<int>(lines.size()) - 1))];
    // Stays away from both ends of the line, then shifts by up to a unit each way so that
    // obstacles do not line up exactly.
    const double s = _rng.Range(0.3, 0.75);
    return {a.x + (b.x - a.x) * s + _rng.Range(-1, 1), a.z + (b.z - a.z) * s + _rng.Range(-1, 1)};
}

// For each kind it draws a spot, a turn and a size, describes the ground the obstacle can cover as
// a Keepout, and keeps it only if Fits agrees. A rejected attempt draws all of them again.
void StageGenerator::AddObstacles() {
    const double speed = _family.moverSpeed.At(_t);
    // The map is sorted by name, so the order in the description file has no effect; kinds early
    // in the alphabet choose their ground first.
    for (const auto& [kind, ramp] : _family.obstacles) {
        const int count = static_cast<int>(std::floor(ramp.At(_t) + _rng.Unit()));
        for (int k = 0; k < count; ++k)
            for (int attempt = 0; attempt < 500; ++attempt) {
                Point c = _rng.Chance(0.6) ? Shortcut() : Point{_rng.Grid(-8.5, 8.5), _rng.Grid(-16, 14)};
                c = {std::round(c.x * 4) / 4, std::round(c.z * 4) / 4};
                // 0, 45, 90 or 135 degrees: a stick turned by another half turn would cover the
                // same ground.
                const double yaw = 45.0 * _rng.Int(0, 3);
                // The direction +z points to after the yaw, so 90 degrees gives (1, 0). It matches
                // the rotation written to the entry.
                const Point along{std::sin(yaw * PI / 180), std::cos(yaw * PI / 180)};
                Keepout shape{c, c, 0};
                Json entry = Entry(kind, c);
                Json fields;
                std::string component;
                if (kind == "BoxObstacle") {
                    const double w = _rng.Grid(1, 2.5);
                    // 0.71 is just over half the diagonal of a unit square, so the circle holds a
                    // square of this width at any yaw: 1.42 for a width of 2.
                    shape.radius = w * 0.71;
                    component = "BoxObstacle";
                    fields = Json{{"width", w}};
                } else if (kind == "RoundObstacle") {
                    const double d = _rng.Grid(1, 2.25);
                    shape.radius = d / 2;
                    component = "RoundObstacle";
                    fields = Json{{"diameter", d}};
                } else if (kind == "StickObstacle" || kind == "BreakableObstacle") {
                    const double half = kind == "StickObstacle" ? _rng.Grid(1.5, 2.75) : 0.75;
                    shape = {{c.x - along.x * half, c.z - along.z * half}, {c.x + along.x * half, c.z + along.z * half}, 0.35};
                    if (kind == "StickObstacle") {
                        component = "StickObstacle";
                        fields = Json{{"length", half * 2}};
                    }
                } else if (kind == "MovingObstacle") {
                    const double a = _rng.Grid(1.5, 3.5), w = _rng.Grid(1, 1.5);
                    const bool acrossX = _rng.Chance(0.6);
                    const Point amp{acrossX ? a : 0, acrossX ? 0 : a};
                    // Covers the whole sweep, not just the resting spot: an amplitude of 2 across
                    // x at (0,5) reserves (-2,5) to (2,5), widened by the box itself.
                    shape = {{c.x - amp.x, c.z - amp.z}, {c.x + amp.x, c.z + amp.z}, w * 0.71};
                    component = "BoxObstacle";
                    fields = Json{{"speed", Snap(speed * _rng.Range(0.8, 1.2))}, {"amplitude", Vec(amp.x, 0, amp.z)}, {"width", w}};
                } else if (kind == "SpinningObstacle") {
                    const double length = _rng.Grid(3, 4.5);
                    // Half the length plus a margin, since the stick passes through every angle:
                    // 2.3 for a length of 4.
                    shape.radius = length / 2 + 0.3;
                    component = "StickObstacle";
                    fields = Json{{"length", length},
                                  {"angularSpeed", Snap((_rng.Chance(0.5) ? 1 : -1) * speed * _rng.Range(60, 110))}};
                } else if (kind == "HingedStick") {
                    shape.radius = 4.2;  // it swings all the way round its hinge
                } else if (kind == "HealthObstacle") {
                    shape.radius = 1.2;
                    component = "HealthObstacle";
                    fields = Json{{"health", _rng.Int(2, 3)}};
                } else {
                    break;  // not an obstacle this generator knows: nothing placed
                }
                if (!Fits(shape, LANE_CLEARANCE, 3.2)) continue;
                // A round obstacle looks the same at any yaw and a spinning one turns by itself,
                // so neither needs a starting rotation.
                if (yaw != 0 && kind != "RoundObstacle" && kind != "SpinningObstacle") entry["rotation"] = Vec(0, yaw, 0);
                // Kinds that set no component, such as HingedStick, go out with nothing but the
                // template's own settings.
                if (!component.empty()) entry["components"] = Json::array({Component(component, fields)});
                _taken.push_back(shape);
                _items.push_back(std::move(entry));
                break;
            }
    }
}

Json StageGenerator::LevelComponent() const {
    Json f;
    f["diskTemplate"] = "Disk";
    f["gates"] = Ref("gates");
    f["beginPlayerPlace"] = Ref("p1");
    f["ice"] = Ref("rink");
    f["topBorder"] = _description.topBorder;
    f["bottomBorder"] = _description.bottomBorder;
    f["leftBorder"] = _description.leftBorder;
    f["rightBorder"] = _description.rightBorder;
    if (_family.kind == StageKind::Coins) {
        const std::string& win = _family.winConditions[static_cast<std::size_t>(_index) % _family.winConditions.size()];
        // The numbers are what the Level component reads: 1 for coins, 2 for a boss. A simple
        // stage writes no levelType and keeps the component's default.
        f["levelType"] = 1;
        f["winCondition"] = win == "TimeOut" ? 1 : 0;
        f["bonusDuration"] = _family.bonusDuration;
    } else if (_family.kind == StageKind::Boss) {
        f["levelType"] = 2;
        f["bossHealth"] = _family.bossHealth.at(static_cast<std::size_t>(_index));
    }
    return Component("Level", f);
}

Json StageGenerator::Stands() const {
    // The three stands around the ice (Tribuna) and the crowd that sits in them
    // (CrowdController, on a child of the stage's root). A stand seats one row more than it has
    // steps; each row is a block of the stands, one step further out and higher than the one
    // before. The blocks follow the seats' layout: rows start inside the field's box by the
    // viewer's size (the Viewer template, about 0.9 x 2 x 0.7), at the seat height of 2 less the
    // largest viewer's rest height.
    constexpr double W = 24, H = 44, OUT = 1.5, RISE = 0.6, SEAT = 2, FEET = 0.55;
    constexpr double VIEWER_X = 0.9, VIEWER_Z = 0.7;
    auto block = [](const std::string& name, double x, double z, double sizeX, double sizeZ, int row) {
        // Row 0 is 1.45 high and row 2 is 2.65. Placing the block at half that height makes it
        // span from the ice level, y = 0, up to its top.
        const double top = SEAT - FEET + RISE * row;
        Json b;
        b["name"] = name;
        b["position"] = Vec(x, top / 2, z);
        b["scale"] = Vec(sizeX, top, sizeZ);
        b["components"] = Json::array({Component("MeshFilter", Json{{"kind", 1}}),
                                       Component("MeshRenderer", Json{{"materials", Json::array({"Graphics/Stands_Mat"})}})});
        return b;
    };
    // One stand: its first row's block, then one block per step, the steps being what the
    // stands count; `row(r)` gives a row's block.
    auto stand = [&](const std::string& name, int rows, auto row) {
        // The first row's block gets no id because it is not a step; a stand of 3 rows has one row
        // block and the steps 1 and 2.
        Json s;
        s["name"] = name;
        s["id"] = name;
        Json children = Json::array({row(name + "Row", 0)});
        for (int i = 1; i < rows; ++i) {
            Json step = row(name + "Step" + std::to_string(i), i);
            step["id"] = name + "Step" + std::to_string(i);
            children.push_back(step);
        }
        s["children"] = std::move(children);
        return s;
    };
    // Must be given the same row count as the matching stand, or the references name steps that do
    // not exist.
    auto steps = [](const std::string& name, int rows) {
        Json refs = Json::array();
        for (int i = 1; i < rows; ++i) refs.push_back(Ref(name + "Step" + std::to_string(i)));
        return refs;
    };
    const int front = std::max(1, _family.frontRows.IntAt(_t)), side = std::max(1, _family.sideRows.IntAt(_t));
    Json t;
    t["name"] = "Tribuna";
    Json tribuna = Json::object();
    tribuna["fieldWidth"] = W;
    tribuna["fieldHeight"] = H;
    // The component is given the same rise and offset the blocks are built with; change them
    // together through RISE and OUT.
    tribuna["cubeScale"] = Vec(1, RISE, 1);
    tribuna["cubeOffset"] = OUT;
    tribuna["frontTributaViewersPerRow"] = 14;
    tribuna["sideTributaViewersPerRow"] = 16;
    tribuna["front"] = steps("Front", front);
    tribuna["left"] = steps("Left", side);
    tribuna["right"] = steps("Right", side);
    tribuna["crowd"] = Ref("crowd");
    tribuna["viewerTemplates"] = Json::array({"Viewer"});
    t["components"] = Json::array({Component("Tribuna", tribuna)});
    const double frontZ = H / 2 - VIEWER_Z, sideX = W / 2 - VIEWER_X, sideZ = H / 2 - 3 * VIEWER_Z;
    // Each row moves out by 1.5 and grows by 1.5 at both ends, so the stands widen around the
    // corners. Front row 0 is 25 wide at z = 21.3 and row 2 is 31 wide at z = 24.3; a side's row 0
    // is 40.8 long.
    t["children"] = Json::array(
        {stand("Front", front,
               [&](const std::string& n, int r) { return block(n, VIEWER_X, frontZ + OUT * r, W + 2 * OUT * r + 1, OUT, r); }),
         stand("Left", side,
               [&](const std::string& n, int r) { return block(n, -sideX - OUT * r, 0, OUT, 2 * (sideZ + OUT * r) + 1, r); }),
         stand("Right", side,
               [&](const std::string& n, int r) { return block(n, sideX + OUT * r, 0, OUT, 2 * (sideZ + OUT * r) + 1, r); })});
    return t;
}

// The id is what the Tribuna's "crowd" reference points to. The ranges are the same for each stage
// and use no random draws.
Json StageGenerator::Crowd() const {
    Json c;
    c["id"] = "crowd";
    c["name"] = "Crowd";
    c["components"] = Json::array({Component(
        "CrowdController", Json{{"viewerTemplate", "Viewer"},
                                {"shadowTemplate", "ViewerShadow"},
                                {"durationRange", Json{{"min", 0.25}, {"max", 0.45}}},
                                {"heightRange", Json{{"min", 0.4}, {"max", 0.9}}},
                                {"scaleRange", Json{{"min", 0.45}, {"max", 0.55}}},
                                {"jumpStrength", Json{{"min", 0.25}, {"max", 1}}},
                                {"shadowSizeRange", Json{{"min", 0.5}, {"max", 1.2}}}})});
    return c;
}

// Ids count from 1, so _places[0] becomes "p1", the begin place named in LevelComponent.
Json StageGenerator::Place(int i) const {
    const Point p = _places[static_cast<std::size_t>(i)];
    Json e;
    e["template"] = "PlayerPlace";
    e["id"] = "p" + std::to_string(i + 1);
    e["name"] = "PlayerPlace" + std::to_string(i + 1);
    e["position"] = At(p);
    return e;
}

}  // namespace levelgen
