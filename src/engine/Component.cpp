/*
 * Links a component to the engine's shared services: its object supplies node, name and activity,
 * the world is told of enabling, and the scheduler runs its coroutines with the component as their
 * owner.
 */
#include "engine/Component.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {

const ComponentClass& ComponentClass::Of(const std::type_info& concrete) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::unique_ptr<ComponentClass>> classes;
    std::lock_guard lock(mutex);
    // Each record is a heap object of its own, so the references handed out, which the typed Of
    // keeps in statics, survive a rehash of the map.
    auto& cls = classes[std::type_index(concrete)];
    if (!cls) cls = std::make_unique<ComponentClass>(TypeIdOf(concrete));
    return *cls;
}

Node& Component::GetNode() const { return _owner->GetNode(); }

const std::string& Component::Name() const { return _owner->Name(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // The flag changes before the world is told, so code run from there reads the new state. On a
    // destroyed component nothing but the flag changes.
    _enabled = enabled;
    if (_destroyed) return;
    if (enabled)
        World::Get().Enable(this);
    else
        World::Get().Disable(this);
}

bool Component::IsActiveAndEnabled() const { return _enabled && !_destroyed && _owner->ActiveInHierarchy(); }

CoroutineHandle Component::StartCoroutine(Coroutine coroutine) {
    if (_destroyed || !_owner->ActiveInHierarchy()) {
        spdlog::error("Coroutine couldn't be started because the object '{}' is inactive", Name());
        return {};
    }
    return CoroutineScheduler::Get().Start(this, std::move(coroutine));
}

void Component::StopCoroutine(CoroutineHandle handle) { CoroutineScheduler::Get().Stop(handle); }

void Component::StopAllCoroutines() { CoroutineScheduler::Get().StopAllOwnedBy(this); }

}  // namespace engine
