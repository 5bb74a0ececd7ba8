#include "runner/Bot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "actors/Disk.h"
#include "actors/IceHole.h"
#include "actors/Player.h"
#include "actors/PlayerPlace.h"
#include "core/GameLogic.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "level/BossObstacle.h"
#include "level/Level.h"
#include "progression/LevelManager.h"

namespace runner {

using engine::Vec3;
using game::GameLogic;
using game::Player;
using game::PlayerPlace;

namespace {

constexpr float MAX_TRAVEL = 70.0f;   // about three seconds of flight at the floor speed
constexpr int MAX_BOUNCES = 4;
constexpr float GRAB_MARGIN = 0.85f;  // aim well inside a grab radius, not at its rim
constexpr int UNREACHABLE = 1000;
constexpr float SETTLE_SECONDS = 0.25f;  // the spin needs a moment to reach its cap
constexpr int MAX_REACTION_FRAMES = 12;  // a reaction takes up to a fifth of a second more
constexpr int MAX_FIRST_LOOK_FRAMES = 240;  // a new stage is looked at for up to four seconds

float PuckRadius() {
    GameLogic* logic = GameLogic::Instance();
    game::Disk* d = logic->Disk();
    return d ? std::max(d->Radius(), 0.05f) : 0.5f;
}

std::uint32_t PuckMask() {
    GameLogic* logic = GameLogic::Instance();
    game::Disk* d = logic->Disk();
    int layer = d ? d->GetSceneObject().Layer() : 0;
    std::uint32_t mask = 0;
    for (int l = 0; l < 32; ++l)
        if (!engine::Physics::GetIgnoreLayerCollision(layer, l)) mask |= 1u << l;
    return mask;
}

// Where along the segment from `a` (unit direction `d`, length `len`) a point comes within
// `reach`: the entry distance, or a negative value when it never does.
float EntryAlong(const Vec3& a, const Vec3& d, float len, const Vec3& point, float reach) {
    Vec3 flat(point.x - a.x, 0, point.z - a.z);
    float t = glm::dot(flat, d);
    Vec3 closest = Vec3(a.x, 0, a.z) + d * std::clamp(t, 0.0f, len);
    float dist = glm::length(Vec3(point.x, 0, point.z) - closest);
    if (dist > reach) return -1;
    float back = std::sqrt(std::max(reach * reach - dist * dist, 0.0f));
    return std::max(std::clamp(t, 0.0f, len) - back, 0.0f);
}

// Entry distance of the segment into a box (grown by `grow`) on the ice plane, or negative.
float EntryBox(const Vec3& a, const Vec3& d, float len, const engine::Bounds& box, float grow) {
    Vec3 lo = box.Min() - Vec3(grow), hi = box.Max() + Vec3(grow);
    float t0 = 0, t1 = len;
    for (int axis : {0, 2}) {
        float o = a[axis], v = d[axis];
        if (std::abs(v) < 1e-6f) {
            if (o < lo[axis] || o > hi[axis]) return -1;
            continue;
        }
        float ta = (lo[axis] - o) / v, tb = (hi[axis] - o) / v;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return -1;
    }
    return t0;
}

// The line the boss slides along, as wide as it can reach, grown by the boss's own half width
// and the puck's radius.
struct BossBand {
    Vec3 centre, across, along;
    float halfWidth = 0;
    const engine::SceneObject* boss = nullptr;

    // Where the stretch from `a` (unit direction `d`, length `len`) crosses the band, or negative.
    float EntryAlong(const Vec3& a, const Vec3& d, float len) const {
        float towards = glm::dot(d, across);
        if (std::abs(towards) < 1e-4f) return -1;
        float t = glm::dot(centre - a, across) / towards;
        if (t < 0 || t > len) return -1;
        Vec3 q = a + d * t;
        return std::abs(glm::dot(q - centre, along)) <= halfWidth ? t : -1;
    }
    // True when `c` is one of the boss's own colliders.
    bool Owns(const engine::Collider& c) const {
        for (const engine::Node* n = &c.GetSceneObject().GetNode(); n; n = n->Parent())
            if (&n->Owner() == boss) return true;
        return false;
    }
};

BossBand BandOf(const game::BossObstacle& b, float puckRadius) {
    BossBand band;
    const engine::Node& node = b.GetNode();
    band.centre = node.Position();
    band.centre.y = 0;
    Vec3 right = node.TransformDirection(Vec3(1, 0, 0));
    band.along = engine::Normalize(Vec3(right.x, 0, right.z));
    band.across = Vec3(-band.along.z, 0, band.along.x);
    float bossHalf = 0.5f;
    if (const engine::BoxCollider* box = b.blockingCollider.Get())
        bossHalf = 0.5f * std::abs(box->Size().x * box->GetNode().LossyScale().x);
    band.halfWidth = b.colliderSize * 0.5f + bossHalf + puckRadius;
    band.boss = &b.GetSceneObject();
    return band;
}

// A part read with the stage, when it is still in play: not destroyed, and active in the
// hierarchy (what a search of the active stage would have found).
template <class T>
T* InPlay(const engine::Ref<T>& ref) {
    T* t = ref.Get();
    return t && t->GetSceneObject().ActiveInHierarchy() ? t : nullptr;
}

}  // namespace

// Lemire's multiply-and-shift with its rejection of the few biased products: the method GCC's
// library uses for a 64-bit engine, so the desktop draws what it always drew.
int DrawUpTo(std::mt19937_64& engine, int most) {
    __extension__ using Wide = unsigned __int128;
    const std::uint64_t range = static_cast<std::uint64_t>(std::max(most, 0)) + 1;
    Wide product = static_cast<Wide>(engine()) * range;
    auto low = static_cast<std::uint64_t>(product);
    if (low < range) {
        const std::uint64_t threshold = (0 - range) % range;
        while (low < threshold) {
            product = static_cast<Wide>(engine()) * range;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<int>(product >> 64);
}

// What a path can meet, where it is at the moment of the look, in the stage's order.
struct Bot::View {
    struct Spot {
        Vec3 at;
        float reach = 0;
    };
    struct Coin {
        const engine::SceneObject* object = nullptr;  // a coin with two colliders is one coin
        Vec3 at;
    };
    struct Place {
        PlayerPlace* place = nullptr;
        Vec3 at;  // its orbit centre
        float reach = 0;
    };
    const game::Level* level = nullptr;  // none: a path reaches nothing
    float radius = 0.5f;                 // the puck's
    std::uint32_t mask = 0;              // the layers the puck bounces off
    bool boss = false;
    bool coinsLevel = false;
    std::optional<BossBand> band;
    std::vector<engine::Bounds> gates;
    std::vector<Spot> holes;
    std::vector<Coin> coins;
    std::vector<Place> places;
    // The coins the path being traced has passed over.
    mutable std::vector<const engine::SceneObject*> coinsTaken;
};

Bot::Bot(std::uint64_t seed) : _reactions(seed ^ 0x9e3779b97f4a7c15ull), _view(std::make_unique<View>()) {}

Bot::~Bot() = default;

Bot::StageParts Bot::ReadParts(const game::Level* level) {
    StageParts parts;
    if (!level) return parts;
    parts.level = level;
    parts.levelId = level->GetInstanceId();
    const engine::SceneObject& stage = level->GetSceneObject();
    for (auto* b : stage.GetComponentsInChildren<game::BossObstacle>(true)) parts.bosses.emplace_back(b);
    if (level->gates)
        for (auto* c : level->gates->GetComponentsInChildren<engine::Collider>(true)) parts.gates.emplace_back(c);
    for (auto* h : stage.GetComponentsInChildren<game::IceHole>(true)) parts.holes.emplace_back(h);
    // A stage's tags are given when it loads, so a coin stays a coin.
    for (auto* c : stage.GetComponentsInChildren<engine::Collider>(true))
        if (c->GetSceneObject().CompareTag("Coin")) parts.coins.emplace_back(c);
    return parts;
}

void Bot::ReadStage() { _parts = ReadParts(game::LevelManager::CurrentLevel()); }

const Bot::StageParts& Bot::Parts() const {
    // Another level (or a new one in the old one's memory) is read afresh.
    const game::Level* level = game::LevelManager::CurrentLevel();
    if (level != _parts.level || (level && level->GetInstanceId() != _parts.levelId)) _parts = ReadParts(level);
    return _parts;
}

Vec3 Bot::LeaveDirection(const Vec3& puck, const Vec3& centre) const {
    Vec3 r = engine::Normalize(puck - centre);
    Vec3 t = engine::Normalize(glm::cross(r, -engine::VEC3_UP));
    return engine::Normalize(GameLogic::Instance()->CorrectBySector(t));
}

const Bot::View& Bot::Look() const {
    View& v = *_view;
    game::Level* level = game::LevelManager::CurrentLevel();
    v.level = level;
    v.band.reset();
    v.gates.clear();
    v.holes.clear();
    v.coins.clear();
    v.places.clear();
    v.boss = level && level->levelType == game::LevelType::Boss;
    v.coinsLevel = level && level->levelType == game::LevelType::Coins;
    if (!level) return v;
    v.radius = PuckRadius();
    v.mask = PuckMask();
    // The boss stands wherever the puck would pass its band on the way to the gates: a path that
    // crosses the band is a hit, and so is one that runs into the boss where it stands now.
    const StageParts& parts = Parts();
    if (v.boss)
        for (const auto& ref : parts.bosses)
            if (game::BossObstacle* b = InPlay(ref); b && !b->IsDead()) {
                v.band = BandOf(*b, v.radius);
                break;
            }
    if (level->gates)
        for (const auto& ref : parts.gates)
            if (engine::Collider* c = InPlay(ref); c && c->IsTrigger()) v.gates.push_back(c->Bounds());
    for (const auto& ref : parts.holes)
        if (game::IceHole* h = InPlay(ref)) v.holes.push_back({h->GetNode().Position(), h->diameter * 0.5f + v.radius * 0.5f});
    for (const auto& ref : parts.coins)
        if (engine::Collider* c = InPlay(ref)) v.coins.push_back({&c->GetSceneObject(), c->GetNode().Position()});
    for (const auto& ref : level->PlayerPlaceList) {
        PlayerPlace* p = ref.Get();
        if (!p || !p->orbitCore) continue;
        v.places.push_back({p, p->orbitCore->GetNode().Position(), p->grabRadius * GRAB_MARGIN});
    }
    return v;
}

Bot::Trace Bot::TracePath(const Vec3& origin, const Vec3& direction, const PlayerPlace* thrower) const {
    return TraceFrom(Look(), origin, direction, thrower);
}

Bot::Trace Bot::TraceFrom(const View& view, const Vec3& origin, const Vec3& direction, const PlayerPlace* thrower) const {
    Trace trace;
    if (!view.level) return trace;
    const float radius = view.radius;
    const std::optional<BossBand>& band = view.band;
    std::vector<const engine::SceneObject*>& coinsTaken = view.coinsTaken;
    coinsTaken.clear();

    Vec3 pos(origin.x, 0, origin.z);
    Vec3 d = engine::Normalize(Vec3(direction.x, 0, direction.z));
    for (int bounce = 0; bounce <= MAX_BOUNCES && trace.distance < MAX_TRAVEL; ++bounce) {
        float remaining = MAX_TRAVEL - trace.distance;
        // Start the sweep clear of the puck's own collider.
        float skip = radius * 2 + 0.05f;
        auto hit = engine::Physics::CircleCast(pos + d * skip, radius, d, remaining, view.mask, false);
        float len = hit ? hit->distance + skip : remaining;

        // The first thing on this stretch that ends the flight.
        float best = std::numeric_limits<float>::max();
        Outcome outcome = Outcome::Nothing;
        PlayerPlace* reached = nullptr;
        if (!view.boss)
            for (const auto& box : view.gates) {
                float t = EntryBox(pos, d, len, box, radius);
                if (t >= 0 && t < best) best = t, outcome = Outcome::Goal;
            }
        for (const View::Spot& hole : view.holes) {
            float t = EntryAlong(pos, d, len, hole.at, hole.reach);
            if (t >= 0 && t < best) best = t, outcome = Outcome::Hole, reached = nullptr;
        }
        for (const View::Place& p : view.places) {
            // The thrower does not catch its own puck before it has bounced.
            if (p.place == thrower && trace.bounces == 0) continue;
            float t = EntryAlong(pos, d, len, p.at, p.reach);
            if (t >= 0 && t < best) best = t, outcome = Outcome::Place, reached = p.place;
        }
        for (const View::Coin& coin : view.coins) {
            if (std::find(coinsTaken.begin(), coinsTaken.end(), coin.object) != coinsTaken.end()) continue;
            float t = EntryAlong(pos, d, len, coin.at, radius + 0.5f);
            if (t >= 0 && t <= best) coinsTaken.push_back(coin.object);
        }
        if (band) {
            float t = band->EntryAlong(pos, d, len);
            if (t >= 0 && t < best) best = t, outcome = Outcome::Boss, reached = nullptr;
        }
        if (outcome != Outcome::Nothing) {
            trace.outcome = outcome;
            trace.place = reached;
            trace.distance += best;
            trace.coins = static_cast<int>(coinsTaken.size());
            return trace;
        }
        if (!hit) {
            trace.distance += len;
            break;
        }
        Vec3 at = pos + d * len;
        if (band && band->Owns(*hit->collider)) {
            trace.outcome = Outcome::Boss;
            trace.distance += len;
            trace.coins = static_cast<int>(coinsTaken.size());
            return trace;
        }
        Vec3 n = engine::Normalize(Vec3(hit->normal.x, 0, hit->normal.z));
        d = engine::Normalize(d - 2.0f * glm::dot(d, n) * n);
        pos = at;
        trace.distance += len;
        trace.bounces += 1;
    }
    trace.coins = static_cast<int>(coinsTaken.size());
    return trace;
}

float Bot::Score(const Trace& t) const { return ScoreIn(Look(), t); }

float Bot::ScoreIn(const View& view, const Trace& t) const {
    float score = -static_cast<float>(t.bounces) * 15.0f - t.distance * 0.1f +
                  static_cast<float>(t.coins) * (view.coinsLevel ? 120.0f : 5.0f);
    switch (t.outcome) {
        case Outcome::Goal: return score + 1000;
        case Outcome::Boss: return score + 900;
        case Outcome::Hole: return score - 2000;
        case Outcome::Place: {
            auto it = _placeValue.find(t.place);
            int v = it == _placeValue.end() ? UNREACHABLE : it->second;
            return score + (v >= UNREACHABLE ? 100.0f : 600.0f - 100.0f * static_cast<float>(v));
        }
        case Outcome::Nothing: return score;
    }
    return score;
}

float Bot::BestFrom(const View& view, const PlayerPlace& place, float radius) const {
    if (!place.orbitCore) return 0;
    Vec3 c = place.orbitCore->GetNode().Position();
    float best = -1e9f;
    for (int step = 0; step < 48; ++step) {
        float a = static_cast<float>(step) * 7.5f * engine::DEG2RAD;
        Vec3 p = c + Vec3(std::sin(a), 0, std::cos(a)) * radius;
        best = std::max(best, ScoreIn(view, TraceFrom(view, p, LeaveDirection(p, c), &place)));
    }
    return best;
}

void Bot::ComputePlaceValues(const View& view) {
    _placeValue.clear();
    for (auto& entry : _reach) entry.second.clear();
    const game::Level* level = view.level;
    if (!level) return;
    const bool coinsLevel = view.coinsLevel;
    // What each place reaches from each point of its circle, then the fewest throws to the goal
    // by relaxing over the places.
    auto tracesOf = [this](const PlayerPlace* p) -> std::vector<Trace>& {
        auto it = std::lower_bound(_reach.begin(), _reach.end(), p,
                                   [](const auto& entry, const PlayerPlace* key) { return std::less<>()(entry.first, key); });
        if (it == _reach.end() || it->first != p) it = _reach.insert(it, {p, {}});
        return it->second;
    };
    for (const auto& ref : level->PlayerPlaceList) {
        PlayerPlace* p = ref.Get();
        if (!p || !p->orbitCore) continue;
        Vec3 c = p->orbitCore->GetNode().Position();
        Player* player = p->player.Get();
        float radius = player && player->slot ? engine::Distance(c, player->slot->GetNode().Position()) : 1.0f;
        radius = std::max(radius, 0.5f);
        std::vector<Trace>& traces = tracesOf(p);
        for (int step = 0; step < 24; ++step) {
            float a = static_cast<float>(step) * 15.0f * engine::DEG2RAD;
            Vec3 pos = c + Vec3(std::sin(a), 0, std::cos(a)) * radius;
            traces.push_back(TraceFrom(view, pos, LeaveDirection(pos, c), p));
        }
    }
    // Places of an earlier stage are gone for good.
    _reach.erase(std::remove_if(_reach.begin(), _reach.end(), [](const auto& entry) { return entry.second.empty(); }),
                 _reach.end());
    for (int round = 0; round < 12; ++round) {
        bool changed = false;
        for (auto& [place, traces] : _reach) {
            int best = _placeValue.count(place) ? _placeValue[place] : UNREACHABLE;
            for (const Trace& t : traces) {
                int v = UNREACHABLE;
                // In a coin level the coins are what a place must reach; elsewhere the gates.
                if (coinsLevel ? t.coins > 0 : t.outcome == Outcome::Goal || t.outcome == Outcome::Boss) v = 1;
                else if (t.outcome == Outcome::Place && _placeValue.count(t.place)) v = _placeValue[t.place] + 1;
                best = std::min(best, v);
            }
            if (best < UNREACHABLE && (!_placeValue.count(place) || _placeValue[place] != best)) {
                _placeValue[place] = best;
                changed = true;
            }
        }
        if (!changed) break;
    }
}

void Bot::OnLevelReady() {
    _firstThrowAt = engine::Time::FrameTime() +
                    static_cast<double>(DrawUpTo(_reactions, MAX_FIRST_LOOK_FRAMES)) *
                        engine::DEFAULT_FRAME_TIME;
    _holder = nullptr;
    _lastThrowCount = -1;
    ReadStage();
    ComputePlaceValues(Look());
}

bool Bot::WantsTap() {
    GameLogic* logic = GameLogic::Instance();
    if (GameLogic::GetGameState() != game::GameState::WaitInput || GameLogic::GetDiskState() != game::DiskState::Rotation)
        return false;
    PlayerPlace* holder = logic->sourcePlayerPlace.Get();
    game::Disk* disk = logic->Disk();
    if (!holder || !disk || !holder->orbitCore) return false;
    Vec3 c = holder->orbitCore->GetNode().Position();
    Vec3 p = disk->Transform().Position();
    const bool newThrow = GameLogic::ThrownCount() != _lastThrowCount;
    if (newThrow) ReadStage();
    const View& view = Look();
    if (holder != _holder || newThrow) {
        // A new grab: the places may have moved with their obstacles since the last look.
        if (newThrow) ComputePlaceValues(view);
        _holder = holder;
        _lastThrowCount = GameLogic::ThrownCount();
        _holdTime = 0;
        _reaction = static_cast<float>(DrawUpTo(_reactions, MAX_REACTION_FRAMES)) *
                    static_cast<float>(engine::DEFAULT_FRAME_TIME);
        _bestSeen = -1e9f;
        _bestRadius = std::max(engine::Distance(p, c), 0.5f);
        _bestPossible = BestFrom(view, *holder, _bestRadius);
    } else if (float radius = std::max(engine::Distance(p, c), 0.5f); std::abs(radius - _bestRadius) > 0.25f) {
        // The puck spirals in towards the slot: from the smaller circle other directions open.
        // The search is done again rather than kept by place and radius: its paths meet moving
        // obstacles, the boss and the puck itself where they are now, so a search kept from an
        // earlier hold would answer for a stage that has moved on (kept by place and quarter
        // unit of radius, it changed the taps of a 300-level game).
        _bestRadius = radius;
        _bestPossible = BestFrom(view, *holder, radius);
        _bestSeen = -1e9f;
    }
    _holdTime += engine::Time::FrameDeltaTime();
    float score = ScoreIn(view, TraceFrom(view, p, LeaveDirection(p, c), holder));
    // The spin needs a moment to settle at its cap; then the best direction comes round once a
    // turn. After about two turns the bot settles for the best it has seen, later for anything
    // but a hole.
    bool settled = _holdTime > SETTLE_SECONDS + _reaction;
    // The first throw waits until the stage has been looked at.
    if (GameLogic::ThrownCount() == 0 && engine::Time::FrameTime() < _firstThrowAt) {
        if (settled) _bestSeen = std::max(_bestSeen, score);
        return false;
    }
    // A player holding on for ever would stall the level: after ten seconds any direction will do.
    bool tap = settled && (score >= _bestPossible - 1.0f || (_holdTime > 3.0f && score >= _bestSeen - 1.0f) ||
                           (_holdTime > 6.0f && score > -1000.0f) || _holdTime > 10.0f);
    if (settled) _bestSeen = std::max(_bestSeen, score);
    return tap;
}

}  // namespace runner
