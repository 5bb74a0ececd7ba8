#pragma once
// EntitySystem: behaviour over entities, updated by its entity world every frame, in order.
//
// A system says where it runs by its `Order()`: the world updates its systems by ascending
// order, systems of equal order in the order they were added. A system that schedules jobs
// passes the world's dependency to them and hands their handle back (EntityWorld::AddDependency),
// so the next system's jobs wait for them; a system that touches components on the main thread
// first completes what runs (EntityWorld::CompleteJobs). A system that throws is logged by name
// and the frame goes on.
#include <string>

namespace engine::ecs {

class EntityWorld;

class EntitySystem {
public:
    virtual ~EntitySystem() = default;
    virtual int Order() const = 0;
    virtual const char* Name() const = 0;
    virtual void OnUpdate(EntityWorld& world) = 0;
};

}  // namespace engine::ecs
