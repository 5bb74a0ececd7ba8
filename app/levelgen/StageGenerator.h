#pragma once
// StageGenerator: one stage of a family, laid out from the family's settings and a random
// stream of its own.
//
// Every stage is built around a route the player can follow: a chain of player places, each
// pass along one of the eight throw directions, the last one a straight or 45-degree shot at the
// gates (or the boss). Everything else — obstacles, ice holes — keeps clear of the route's
// lines, so the route always stays open; obstacles are drawn towards the shortcuts the route
// does not use, so they close the easy ways. Keys lie on the route; a teleport pair takes over
// one pass. Coin stages put their places on a closed ring of passes with the coins on its sides.
#include <optional>
#include <string>
#include <vector>

#include "LevelDescription.h"
#include "Rng.h"
#include "StageJson.h"

namespace levelgen {

struct Point {
    double x = 0;
    double z = 0;
};

class StageGenerator {
public:
    StageGenerator(const LevelDescription& description, const Family& family, int index);

    // The stage file's content, or nothing with `why` when no layout fits.
    std::optional<Json> Generate(std::string& why);

private:
    struct Keepout {  // a capsule: the segment a..b widened by radius
        Point a, b;
        double radius = 0;
    };

    bool LayOutRoute();
    bool LayOutRing();
    void AddTeleports();
    void AddObstacles();
    void AddHoles();
    void AddKeys();
    bool Fits(const Keepout& shape, double routeClearance, double placeClearance) const;
    Point Shortcut();

    Json LevelComponent() const;
    Json Stands() const;
    Json Crowd() const;
    Json Place(int i) const;

    const LevelDescription& _description;
    const Family& _family;
    std::string _scene;
    double _t;
    int _index;
    Rng _rng;

    Point _goal;                       // where the last shot goes
    std::vector<Point> _places;
    std::vector<std::pair<Point, Point>> _lanes;  // the puck's paths the route needs open
    std::vector<Keepout> _taken;       // obstacles, holes, teleports, the gates' mouth
    std::vector<Json> _items;          // scene entries after the places
    bool _movingGates = false;
    int _teleportPairs = 0;
};

}  // namespace levelgen
