#include "engine/ecs/EntityWorld.h"

#include <glm/gtc/matrix_transform.hpp>
#include <spdlog/spdlog.h>

#include "engine/SessionState.h"
#include "engine/ecs/EntityComponents.h"

namespace engine::ecs {

namespace {

// After the scenes (whose components may still record requests as they are destroyed), before
// the game's statics.
const SessionState::Member defaultWorldState("EntityWorld", SessionState::Stage::Engine,
                                             [] { EntityWorld::Default().Reset(); });

}  // namespace

EntityWorld::EntityWorld() = default;
EntityWorld::~EntityWorld() { CompleteJobs(); }

EntityWorld& EntityWorld::Default() {
    static EntityWorld world;
    return world;
}

std::vector<std::string> EntityWorld::SystemNames() const {
    std::vector<std::string> names;
    for (const Slot& s : _systems) names.emplace_back(s.system->Name());
    return names;
}

void EntityWorld::AddSystem(std::type_index type, std::unique_ptr<EntitySystem> system) {
    const int order = system->Order();
    auto at = std::find_if(_systems.begin(), _systems.end(), [order](const Slot& s) { return s.system->Order() > order; });
    _systems.insert(at, Slot{type, std::move(system)});
}

void EntityWorld::RunInitialization() { _beginInitialization.Playback(_entities); }

void EntityWorld::RunSimulation(float deltaTime) {
    _deltaTime = deltaTime;
    // By index: a system may ask for another one (made and put in order meanwhile), which then
    // runs from the next frame if it sorts before the running one.
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        EntitySystem* system = _systems[i].system.get();
        try {
            system->OnUpdate(*this);
        } catch (const std::exception& e) {
            spdlog::error("entity system '{}' failed: {}", system->Name(), e.what());
        } catch (...) {
            spdlog::error("entity system '{}' failed", system->Name());
        }
        // A system added before this one would shift it: find it again.
        while (i < _systems.size() && _systems[i].system.get() != system) ++i;
    }
    CompleteJobs();
    _endSimulation.Playback(_entities);
}

void EntityWorld::AddDependency(JobHandle handle) {
    // The handle's jobs waited for the dependency before: it stands for both. One that ran
    // inline has completed both already.
    if (!handle.IsCompleted()) _dependency = handle;
}

void EntityWorld::CompleteJobs() {
    _dependency.Complete();
    _dependency = {};
}

void EntityWorld::Reset() {
    CompleteJobs();
    _systems.clear();
    _beginInitialization.Clear();
    _endSimulation.Clear();
    _entities.Clear();
    _deltaTime = 0;
}

Mat4 EntityMatrix(const Position* p, const Rotation* r, const Scale* s, const NonUniformScale* n) {
    Mat4 m = p ? glm::translate(Mat4(1.0f), p->value) : Mat4(1.0f);
    if (r) m *= glm::mat4_cast(r->value);
    Vec3 scale = n ? n->value : Vec3(1.0f);
    if (s) scale *= s->value;
    return glm::scale(m, scale);
}

}  // namespace engine::ecs
