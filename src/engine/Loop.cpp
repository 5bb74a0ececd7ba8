#include "engine/Loop.h"

#include <algorithm>

#include "engine/Coroutine.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/data/Assets.h"
#include "engine/ecs/EntityWorld.h"
#include "engine/input/Input.h"
#include "engine/jobs/Jobs.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tween.h"

namespace engine {

Loop::Loop() {
    Time::_frameTime = 0;
    Time::_fixedTime = 0;
    Time::_frameDelta = 0;
    Time::_frameCount = 0;
    Time::_fixedCount = 0;
    Time::_inFixedStep = false;
}

Loop::~Loop() = default;

Loop::SystemId Loop::AddSystem(LoopPhase phase, std::string name, std::function<void()> run) {
    SystemId id = _nextSystemId++;
    _systems.push_back(System{id, phase, std::move(name), std::move(run)});
    return id;
}

void Loop::RemoveSystem(SystemId id) {
    for (System& s : _systems)
        if (s.id == id) s.removed = true;
    _anyRemoved = true;
    if (_runningPhases == 0) DropRemoved();
}

void Loop::DropRemoved() {
    _systems.erase(std::remove_if(_systems.begin(), _systems.end(), [](const System& s) { return s.removed; }),
                   _systems.end());
    _anyRemoved = false;
}

void Loop::RunSystems(LoopPhase phase) {
    // By index over the systems there are now, without a copy: one added meanwhile waits for the
    // next phase, one removed meanwhile stays in place (skipped) until no phase is running.
    ++_runningPhases;
    const std::size_t count = _systems.size();
    for (std::size_t i = 0; i < count; ++i) {
        System& s = _systems[i];
        if (s.phase != phase || s.removed) continue;
        // A failing system (an interface click, a game system) is logged by name; the other
        // systems and the rest of the frame still run.
        try {
            s.run();
        } catch (const std::exception& e) {
            spdlog::error("loop system '{}' failed: {}", s.name, e.what());
        } catch (...) {
            spdlog::error("loop system '{}' failed", s.name);
        }
    }
    if (--_runningPhases == 0 && _anyRemoved) DropRemoved();
}

void Loop::Step(double frameSeconds) {
    World& world = World::Get();
    CoroutineScheduler& coroutines = CoroutineScheduler::Get();
    frameSeconds = std::clamp(frameSeconds, 0.0, MAX_FRAME_TIME);

    Time::_frameCount++;
    Time::_frameTime += frameSeconds;
    Time::_frameDelta = frameSeconds;

    Input::BeginFrame(Time::_frameTime);
    RunSystems(LoopPhase::FrameStart);
    Assets::Get().Update();
    ecs::EntityWorld& entities = ecs::EntityWorld::Default();
    entities.RunInitialization();
    world.RunStarts();

    // The small tolerance keeps a run of 1/60 s frames from losing a step to rounding.
    _accumulator += frameSeconds;
    while (_accumulator >= FIXED_DELTA_TIME - 1e-9) {
        _accumulator -= FIXED_DELTA_TIME;
        Time::_fixedCount++;
        Time::_fixedTime = static_cast<double>(Time::_fixedCount) * FIXED_DELTA_TIME;
        Time::_inFixedStep = true;
        world.RunFixedUpdates();
        Tweens::Update(UpdateClock::Fixed, static_cast<float>(FIXED_DELTA_TIME));
        RunSystems(LoopPhase::FixedUpdate);
        PhysicsWorld::Get().Step(static_cast<float>(FIXED_DELTA_TIME));
        RunSystems(LoopPhase::Physics);
        coroutines.ResumeAfterFixedStep();
        Time::_inFixedStep = false;
    }

    world.RunUpdates();
    coroutines.ResumeAfterUpdate();
    Tweens::Update(UpdateClock::Frame, static_cast<float>(frameSeconds));
    entities.RunSimulation(static_cast<float>(frameSeconds));
    RunSystems(LoopPhase::AfterUpdate);
    world.RunLateUpdates();
    RunSystems(LoopPhase::LateUpdate);
    // Jobs must be completed by their owners in LateUpdate; one left running would be writing
    // nodes while they are rendered or freed.
    Jobs::CompleteAll();
    RunSystems(LoopPhase::Render);
    coroutines.ResumeEndOfFrame();
    world.EndFrame();
}

void Loop::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Step(DEFAULT_FRAME_TIME);
}

void Loop::RunFor(double seconds) {
    double end = Time::FrameTime() + seconds - 1e-9;
    while (Time::FrameTime() < end) Step(DEFAULT_FRAME_TIME);
}

}  // namespace engine
