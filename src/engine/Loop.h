#pragma once
// Loop: steps the world one frame at a time. The caller owns the outer loop (a window's event
// loop, or a headless run that calls Step(DEFAULT_FRAME_TIME) as fast as it can), so the same
// inputs give the same run either way.
//
// One frame, in order:
//   1. this frame's touches and key presses are taken (Input), FrameStart systems run, then
//      loads asked for in an earlier frame are instantiated (their Awake and OnEnable run here),
//      then the default entity world's initialization point (ecs/EntityWorld.h: what its
//      systems recorded for it last frame is played back)
//   2. Start of components enabled since the last frame
//   3. zero or more fixed steps, each: FixedUpdate of components, physics-clock tweens,
//      FixedUpdate systems, the physics world steps and delivers contacts and trigger entries
//      (PhysicsWorld::Step), Physics systems, coroutines waiting for the fixed step
//   4. Update of components, then coroutines waiting for a frame, a time or a condition
//      (parallel jobs scheduled here run on worker threads meanwhile)
//   5. frame-clock tweens, then the default entity world's simulation (its systems in order,
//      their jobs completed, then its end-of-simulation commands), then AfterUpdate systems
//   6. LateUpdate of components, then LateUpdate systems (jobs are completed here by whoever
//      scheduled them; any job still running is completed right after)
//   7. Render systems
//   8. coroutines waiting for the end of the frame
//   9. deferred destruction; memory of destroyed objects is freed
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/Time.h"

namespace engine {

enum class LoopPhase { FrameStart, FixedUpdate, Physics, AfterUpdate, LateUpdate, Render };

class Loop {
public:
    using SystemId = std::uint64_t;

    // Resets the clocks to zero: one Loop per run (or per test).
    Loop();
    ~Loop();
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    // Runs one frame that advances the frame clock by `frameSeconds` (capped at MAX_FRAME_TIME).
    void Step(double frameSeconds = DEFAULT_FRAME_TIME);
    // Runs `count` frames of DEFAULT_FRAME_TIME.
    void RunFrames(int count);
    // Runs frames of DEFAULT_FRAME_TIME until `seconds` of game time have passed.
    void RunFor(double seconds);

    // Hooks a system into a phase; systems of a phase run in the order they were added. A system
    // that throws is logged by `name` and the frame goes on. A system added while a phase runs
    // runs from the next phase on; one removed is not run again, not even later in that phase.
    SystemId AddSystem(LoopPhase phase, std::string name, std::function<void()> run);
    void RemoveSystem(SystemId id);

    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

private:
    struct System {
        SystemId id;
        LoopPhase phase;
        std::string name;
        std::function<void()> run;
        bool removed = false;
    };
    void RunSystems(LoopPhase phase);
    void DropRemoved();

    // A deque: adding a system leaves the running one where it is.
    std::deque<System> _systems;
    int _runningPhases = 0;  // RunSystems calls under way (a system may step a loop itself)
    bool _anyRemoved = false;
    SystemId _nextSystemId = 1;
    double _accumulator = 0;
    int _targetFrameRate = 60;
};

}  // namespace engine
