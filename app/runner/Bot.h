#pragma once
// Bot: a built-in player for headless runs and the level checker. It plays only by tapping, as
// a person does: it reads the stage and the puck's state and decides, frame by frame, whether
// the direction the puck would leave in now is a good one.
//
// To judge a direction it traces the puck's path on the ice: a circle of the puck's radius swept
// until it meets a solid collider, reflected there (the puck bounces at full speed), for a few
// bounces. What the path reaches first decides: the gates, the boss, a player place from which
// the play can go on, coins on the way, or an ice hole; a path across the boss's band is a hit,
// since the boss slides to meet it. A place is worth as much as the fewest throws it needs to
// reach the gates (in a coin level, a coin still on the ice), worked out over all places when
// the level begins and again after each throw (obstacles move). The bot taps when the current
// direction is as good as the best the spin can offer from the circle the puck is on now (it
// spirals in), and settles for the best it has seen once it has waited about a turn.
//
// What a stage is made of is read once per level (and again after each throw, when something may
// have been added): its gates, ice holes, coins and boss. Each path then reads only where those
// are now and whether they are still in play, so a trace costs no search of the stage. A frame's
// decision traces many paths at one moment of the play (nothing moves between them), so where
// the parts are now is looked up once for all of them, into storage kept from frame to frame.
//
// Like a person, it does not react at once: it looks at a new stage for a while before its first
// throw (up to four seconds, so the moving obstacles may be anywhere in their swing), and after
// each catch it waits a moment more. Both are drawn from its own generator seeded by the run's
// seed (never from the game's), so runs with different seeds meet a stage on different beats
// and the same seed plays it the same.
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Collider;
}  // namespace engine

namespace game {
class BossObstacle;
class IceHole;
class PlayerPlace;
class Level;
}  // namespace game

namespace runner {

// A whole number from 0 to `most` (at least 0), drawn from `engine` the same way whatever the
// C++ library: the standard distributions differ between libraries (the browser build's is not
// the desktop's), and a seed must play the same on every platform.
int DrawUpTo(std::mt19937_64& engine, int most);

class Bot {
public:
    // `seed` picks the bot's reaction times.
    explicit Bot(std::uint64_t seed);
    ~Bot();

    // At the start of each level's play.
    void OnLevelReady();
    // Once per frame, before the frame is stepped: true to tap now.
    bool WantsTap();

    enum class Outcome { Nothing, Goal, Boss, Place, Hole };
    struct Trace {
        Outcome outcome = Outcome::Nothing;
        game::PlayerPlace* place = nullptr;
        int coins = 0;
        int bounces = 0;
        float distance = 0;
    };
    // The path of a puck leaving `origin` along `direction`, thrown by `thrower`.
    Trace TracePath(const engine::Vec3& origin, const engine::Vec3& direction, const game::PlayerPlace* thrower) const;
    float Score(const Trace& trace) const;

    // Reads the current level's parts again (OnLevelReady and each new throw do it too).
    void ReadStage();

private:
    // The parts of the stage a path can meet, in the stage's order, inactive ones included: a
    // trace skips those that are out of play (inactive or destroyed) at the moment it runs.
    struct StageParts {
        const game::Level* level = nullptr;
        engine::InstanceId levelId = 0;
        std::vector<engine::Ref<game::BossObstacle>> bosses;
        std::vector<engine::Ref<engine::Collider>> gates;
        std::vector<engine::Ref<game::IceHole>> holes;
        std::vector<engine::Ref<engine::Collider>> coins;
    };
    static StageParts ReadParts(const game::Level* level);
    const StageParts& Parts() const;

    // Where the parts in play are at this moment, for the paths traced now (defined with them).
    struct View;
    // Looks at the stage now, into the view's reused storage.
    const View& Look() const;
    Trace TraceFrom(const View& view, const engine::Vec3& origin, const engine::Vec3& direction,
                    const game::PlayerPlace* thrower) const;
    float ScoreIn(const View& view, const Trace& trace) const;

    void ComputePlaceValues(const View& view);
    float BestFrom(const View& view, const game::PlayerPlace& place, float radius) const;
    engine::Vec3 LeaveDirection(const engine::Vec3& puck, const engine::Vec3& centre) const;

    std::map<const game::PlayerPlace*, int> _placeValue;  // throws to the gates; absent: unreachable
    const game::PlayerPlace* _holder = nullptr;
    float _holdTime = 0;
    float _bestPossible = 0;
    float _bestRadius = 0;  // the spin's radius when the best possible was worked out
    float _bestSeen = -1e9f;
    int _lastThrowCount = -1;
    float _reaction = 0;
    double _firstThrowAt = 0;  // game time before which the level's first throw is not made
    std::mt19937_64 _reactions;
    mutable StageParts _parts;
    std::unique_ptr<View> _view;
    // What each place reaches from its circle, by place (in address order, as a map would keep
    // them), kept with its storage for the next throw's working-out.
    std::vector<std::pair<const game::PlayerPlace*, std::vector<Trace>>> _reach;
};

}  // namespace runner
