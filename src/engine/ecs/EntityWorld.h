#pragma once
// EntityWorld: entities, their systems and the command buffers played back at fixed points of
// the frame. There is one default world (EntityWorld::Default()), stepped by the engine loop
// (Loop.h) and emptied with the rest of the session's state (SessionState); tests may make
// worlds of their own and step them by hand.
//
// The default world's points in the loop's frame:
//   initialization  step 1, after loads are instantiated and before any Start: the
//                   BeginInitializationBuffer recorded during the frame before is played back
//                   (what systems spawned last frame appears now, before anything reads it)
//   simulation      step 5, after frame-clock tweens and before AfterUpdate systems: every
//                   system updates in order with this frame's delta time; their jobs are
//                   completed, then the EndSimulationBuffer is played back. Everything the
//                   components' updates asked for this frame (offset requests, a current
//                   stage) is seen here.
//   presentation    step 7 (Render systems): drawing reads the entities as simulation left them
// Nothing runs in the world between these points, so components may create and destroy
// entities directly from their own callbacks.
#include <algorithm>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/EntitySystem.h"
#include "engine/jobs/JobHandle.h"

namespace engine::ecs {

class EntityWorld {
public:
    EntityWorld();
    ~EntityWorld();
    EntityWorld(const EntityWorld&) = delete;
    EntityWorld& operator=(const EntityWorld&) = delete;

    static EntityWorld& Default();

    EntityManager& Entities() { return _entities; }

    // The world's system of type T, made (default-constructed) and put in order on first ask.
    template <class T>
    T& GetOrCreateSystem() {
        if (T* existing = GetExistingSystem<T>()) return *existing;
        auto made = std::make_unique<T>();
        T& ref = *made;
        AddSystem(typeid(T), std::move(made));
        return ref;
    }
    template <class T>
    T* GetExistingSystem() const {
        for (const Slot& s : _systems)
            if (s.type == typeid(T)) return static_cast<T*>(s.system.get());
        return nullptr;
    }
    std::size_t SystemCount() const { return _systems.size(); }
    // The systems' names in update order.
    std::vector<std::string> SystemNames() const;

    // Played back at the start of the next frame's initialization.
    CommandBuffer& BeginInitializationBuffer() { return _beginInitialization; }
    // Played back at the end of this frame's simulation, after every system.
    CommandBuffer& EndSimulationBuffer() { return _endSimulation; }

    // The frame points (the loop calls these for the default world).
    void RunInitialization();
    void RunSimulation(float deltaTime);
    // The simulation's delta time of the frame being simulated (seconds).
    float DeltaTime() const { return _deltaTime; }

    // What a system's jobs must wait for: every job the systems before it scheduled.
    JobHandle Dependency() const { return _dependency; }
    // Hands back the handle of jobs scheduled to wait for Dependency(); it becomes the next one.
    void AddDependency(JobHandle handle);
    void CompleteJobs();

    // Destroys every entity and system and forgets the buffers.
    void Reset();

private:
    struct Slot {
        std::type_index type;
        std::unique_ptr<EntitySystem> system;
    };
    void AddSystem(std::type_index type, std::unique_ptr<EntitySystem> system);

    EntityManager _entities;
    std::vector<Slot> _systems;  // in update order
    CommandBuffer _beginInitialization;
    CommandBuffer _endSimulation;
    JobHandle _dependency;
    float _deltaTime = 0;
};

}  // namespace engine::ecs
