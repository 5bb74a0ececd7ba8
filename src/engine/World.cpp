/*
 * Owns the scenes, drives component callbacks and carries out destruction in two steps. Registered
 * components sit in one creation-ordered list that the Run phases walk; Awake, OnEnable and Start
 * each leave a flag that later phases test. Destruction runs the callbacks and unhooks the thing
 * at once, but its memory is held until EndFrame, so raw pointers stay readable until then. Slots
 * in the component list are nulled rather than erased, which keeps indexes steady for a walk in
 * progress. EndFrame closes the gaps, so it has to run between phases and not inside one.
 */
#include "engine/World.h"

#include <algorithm>
#include <typeinfo>

#include "engine/Coroutine.h"
#include "engine/Log.h"
#include "engine/SessionState.h"
#include "engine/TypeName.h"

namespace engine {

World& World::Get() {
    static World world;
    return world;
}

namespace {
// A session's scenes and objects (and their coroutines) go before anything else is reset.
const SessionState::Member worldState("World", SessionState::Stage::World, [] { World::Get().Clear(); });
}  // namespace

template <class F>
void World::Call(Component* c, const char* what, F&& f) {
    // One failing component must not take the frame down with it: log and go on.
    try {
        f();
    } catch (const std::exception& e) {
        spdlog::error("{} of {} on '{}' failed: {}", what, TypeNameOf(typeid(*c)), c->Name(), e.what());
    }
}

// ---- Scenes ---------------------------------------------------------------------------------

Scene* World::CreateScene(std::string name, int buildIndex) {
    _scenes.push_back(std::make_unique<Scene>(std::move(name), buildIndex, _nextSceneHandle++));
    Scene* s = _scenes.back().get();
    if (!_activeScene) _activeScene = s;
    return s;
}

Scene* World::ActiveScene() {
    if (!_activeScene) _activeScene = CreateScene("Main");
    return _activeScene;
}

void World::SetActiveScene(Scene* scene) {
    // A null scene, an unloaded one and the survivors' scene are ignored, and the active scene
    // stays as it was.
    if (scene && scene->IsLoaded() && scene != _dontDestroyOnLoad.get()) _activeScene = scene;
}

Scene* World::FindScene(std::string_view name) const {
    for (auto& s : _scenes)
        if (s->Name() == name) return s.get();
    return nullptr;
}

Scene* World::FindScene(int handle) const {
    for (auto& s : _scenes)
        if (s->Handle() == handle) return s.get();
    return nullptr;
}

std::vector<Scene*> World::Scenes() const {
    std::vector<Scene*> out;
    for (auto& s : _scenes) out.push_back(s.get());
    return out;
}

Scene* World::DontDestroyOnLoadScene() {
    // It takes a handle from the shared counter but stays out of _scenes, so neither FindScene nor
    // Scenes returns it.
    if (!_dontDestroyOnLoad) _dontDestroyOnLoad = std::make_unique<Scene>(DONT_DESTROY_ON_LOAD_SCENE, -1, _nextSceneHandle++);
    return _dontDestroyOnLoad.get();
}

void World::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    // The whole tree moves, even when the caller passes a child, so a parent and its children stay
    // in one scene.
    SceneObject& root = object->GetNode().Root().Owner();
    Scene* target = DontDestroyOnLoadScene();
    if (root._scene == target) return;
    Scene* from = root._scene;
    auto& roots = from->_roots;
    roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
    std::vector<SceneObject*> subtree{&root};
    // Breadth-first walk over a list that grows as it goes, hence the index: push_back may move
    // the elements. Parents come before their children.
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Node* c : subtree[i]->GetNode().Children()) subtree.push_back(&c->Owner());
    for (SceneObject* o : subtree) {
        auto& objs = o->_scene->_objects;
        auto it = std::find_if(objs.begin(), objs.end(), [o](auto& p) { return p.get() == o; });
        if (it == objs.end()) continue;
        // Ownership moves before the old slot is erased; erasing first would free the object.
        target->_objects.push_back(std::move(*it));
        objs.erase(it);
        o->_scene = target;
    }
    target->_roots.push_back(&root);
}

void World::UnloadScene(Scene* scene) {
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [scene](auto& s) { return s.get() == scene; });
    if (it == _scenes.end()) return;
    scene->_loaded = false;
    for (SceneObject* root : scene->RootObjects()) DestroyObjectNow(root);
    // Objects that were children of a destroyed root are gone with it; anything left is freed too.
    for (auto& o : scene->_objects) _deadObjects.push_back(std::move(o));
    scene->_objects.clear();
    // Looked up again because OnDestroy callbacks may have created or unloaded scenes, which
    // invalidates the first iterator.
    it = std::find_if(_scenes.begin(), _scenes.end(), [scene](auto& s) { return s.get() == scene; });
    std::unique_ptr<Scene> owned = std::move(*it);
    _scenes.erase(it);
    // The oldest scene left takes over; with none left, ActiveScene makes a new one on demand.
    if (_activeScene == scene) _activeScene = _scenes.empty() ? nullptr : _scenes.front().get();
    _deadScenes.push_back(std::move(owned));
}

// ---- Lifecycle ------------------------------------------------------------------------------

void World::Register(Component* c) {
    // The index lets TearDown clear this component's slot without a search; EndFrame renumbers it
    // when the list is compacted.
    c->_registryIndex = _behaviours.size();
    _behaviours.push_back(c);
    for (TypeRegistry* r : _registryList)
        if (r->is(*c)) r->members.push_back(c);
}

const World::TypeRegistry& World::RegistryOf(TypeId type, bool (*is)(const Component&)) const {
    // Type numbers are small and consecutive, so they serve as indexes. Growing the vector moves
    // only the owning pointers; the registries stay where they are, so _registryList and returned
    // references remain good.
    if (type >= _registries.size()) _registries.resize(type + 1);
    std::unique_ptr<TypeRegistry>& r = _registries[type];
    if (!r) {
        r = std::make_unique<TypeRegistry>();
        r->is = is;
        _registryList.push_back(r.get());
        // Catches up with the components registered before this first look-up; Register adds the
        // later ones.
        for (Component* c : _behaviours)
            if (c && !c->_destroyed && is(*c)) r->members.push_back(c);
    }
    return *r;
}

void World::Awaken(Component* c) {
    if (c->_awoken || c->_destroyed) return;
    if (_batchDepth > 0) {
        // While it waits, _awoken stays false, so Enable does nothing for it either.
        _batched.emplace_back(c);
        return;
    }
    // Set before the callback, so that a nested call cannot run Awake twice.
    c->_awoken = true;
    Call(c, "Awake", [c] { c->Awake(); });
}

void World::Enable(Component* c) {
    // OnEnable needs a closed batch, a finished or running Awake and an enabled component, and is
    // not repeated until Disable has cleared the delivered flag.
    if (_batchDepth > 0 || c->_destroyed || !c->_awoken || !c->_enabled || c->_enableDelivered) return;
    if (!c->_owner->ActiveInHierarchy()) return;
    c->_enableDelivered = true;
    Call(c, "OnEnable", [c] { c->OnEnable(); });
}

void World::Disable(Component* c) {
    // Pairs the callbacks: OnDisable runs only for a component whose OnEnable was delivered.
    if (!c->_enableDelivered) return;
    c->_enableDelivered = false;
    Call(c, "OnDisable", [c] { c->OnDisable(); });
}

void World::BeginLifecycleBatch() { ++_batchDepth; }

void World::EndLifecycleBatch() {
    // An end without a begin is ignored. With two batches open, the first end lowers the depth to
    // 1 and returns; the second reaches 0 and delivers.
    if (_batchDepth == 0 || --_batchDepth > 0) return;
    // The list is taken out first, since an Awake may open a batch of its own and queue more
    // components.
    std::vector<Ref<Component>> waiting = std::move(_batched);
    _batched.clear();
    // Two passes, so every waiting Awake has been tried before the first OnEnable. Components
    // destroyed meanwhile read as empty, and those on inactive objects are passed over.
    for (auto& c : waiting)
        if (c && c->_owner->ActiveInHierarchy()) Awaken(c.Get());
    for (auto& c : waiting)
        if (c) Enable(c.Get());
}

void World::RunStarts() {
    // Index loop over the growing registry: a component made in another's Start starts too.
    for (std::size_t i = 0; i < _behaviours.size(); ++i) {
        Component* c = _behaviours[i];
        // A component that is not enabled yet keeps _started false and is looked at again on the
        // next call.
        if (!c || c->_started || !c->_awoken || !c->_enableDelivered) continue;
        c->_started = true;
        Call(c, "Start", [c] { c->Start(); });
    }
}

void World::RunFixedUpdates() {
    // The count is fixed up front, so components added during the pass wait for a later one. One
    // destroyed during the pass leaves a null slot, so nothing is skipped or run twice.
    std::size_t n = _behaviours.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = _behaviours[i];
        if (c && c->_started && c->_enableDelivered) Call(c, "FixedUpdate", [c] { c->FixedUpdate(); });
    }
}

void World::RunUpdates() {
    std::size_t n = _behaviours.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = _behaviours[i];
        if (c && c->_started && c->_enableDelivered) Call(c, "Update", [c] { c->Update(); });
    }
}

void World::RunLateUpdates() {
    std::size_t n = _behaviours.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = _behaviours[i];
        if (c && c->_started && c->_enableDelivered) Call(c, "LateUpdate", [c] { c->LateUpdate(); });
    }
}

// ---- Destruction ----------------------------------------------------------------------------

// OnDisable, OnDestroy, and the component is out of the world: its references read empty and
// it is no longer updated. Its memory goes at the end of the frame.
void World::TearDown(Component* c) {
    // Set before the callbacks, so that a Destroy of this component from within them is ignored.
    c->_destroyRequested = true;
    Disable(c);
    CoroutineScheduler::Get().StopAllOwnedBy(c);
    // A component that never awoke gets no OnDestroy.
    if (c->_awoken) Call(c, "OnDestroy", [c] { c->OnDestroy(); });
    c->_destroyed = true;
    _registriesHoldDestroyed = true;
    c->ExpireLife();
    if (c->_registryIndex < _behaviours.size() && _behaviours[c->_registryIndex] == c)
        _behaviours[c->_registryIndex] = nullptr;
}

void World::DestroyComponentNow(Component* c) {
    if (c->_destroyed) return;
    TearDown(c);
    // Remembers the owner, so that EndFrame searches only objects that lost a component.
    _sweepOwners.emplace_back(c->_owner);
}

void World::DestroyObjectNow(SceneObject* object) {
    if (object->_dead) return;
    std::vector<SceneObject*> subtree{object};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Node* c : subtree[i]->GetNode().Children()) subtree.push_back(&c->Owner());
    // The whole subtree is marked before any callback runs, so an OnDestroy that destroys a
    // relative in it returns at once.
    for (SceneObject* o : subtree) {
        o->_destroyRequested = true;
        o->_dead = true;
    }
    for (SceneObject* o : subtree) {
        // Index loop: OnDestroy may add components (they are destroyed in turn).
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            if (!c->_destroyed) TearDown(c);
        }
    }
    // Only the top object is unhooked, from its parent or from the scene's roots; its descendants
    // stay attached to it.
    if (object->GetNode().Parent()) {
        object->GetNode().DetachFromParent();
    } else if (object->_scene) {
        auto& roots = object->_scene->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), object), roots.end());
    }
    for (SceneObject* o : subtree) {
        o->ExpireLife();
        if (!o->_scene) continue;
        auto& objs = o->_scene->_objects;
        auto it = std::find_if(objs.begin(), objs.end(), [o](auto& p) { return p.get() == o; });
        if (it != objs.end()) {
            _deadObjects.push_back(std::move(*it));
            objs.erase(it);
        }
    }
}

void Destroy(Object* object) {
    if (!object) return;
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
        if (o->_destroyRequested) return;
        o->_destroyRequested = true;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->_destroyRequested) return;
        c->_destroyRequested = true;
    } else {
        return;
    }
    // Held as a reference, so an object destroyed by other means before EndFrame reads as empty
    // there.
    World::Get()._pendingDestroy.emplace_back(object);
}

// Runs the callbacks now, but the memory still goes in EndFrame.
void DestroyImmediate(Object* object) {
    if (!object) return;
    World& w = World::Get();
    if (auto* o = dynamic_cast<SceneObject*>(object))
        w.DestroyObjectNow(o);
    else if (auto* c = dynamic_cast<Component*>(object))
        w.DestroyComponentNow(c);
}

void World::EndFrame() {
    // Deferred requests, including those made by OnDestroy callbacks while this runs.
    while (!_pendingDestroy.empty()) {
        // Taken out before the walk, because OnDestroy may append to the member list; the outer
        // loop picks up those additions.
        std::vector<Ref<Object>> pending = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        for (auto& r : pending) {
            Object* o = r.Get();
            if (!o) continue;
            if (auto* so = dynamic_cast<SceneObject*>(o))
                DestroyObjectNow(so);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
    for (auto& owner : _sweepOwners) {
        if (!owner) continue;
        auto& comps = owner->_components;
        for (auto& c : comps)
            if (c->_destroyed) _deadComponents.push_back(std::move(c));
        // The moved-out pointers are null now, and this closes their gaps.
        comps.erase(std::remove(comps.begin(), comps.end(), nullptr), comps.end());
    }
    _sweepOwners.clear();
    if (std::find(_behaviours.begin(), _behaviours.end(), nullptr) != _behaviours.end()) {
        _behaviours.erase(std::remove(_behaviours.begin(), _behaviours.end(), nullptr), _behaviours.end());
        // Slots have shifted: A, null, C becomes A, C, and C's index goes from 2 to 1.
        for (std::size_t i = 0; i < _behaviours.size(); ++i) _behaviours[i]->_registryIndex = i;
    }
    if (_registriesHoldDestroyed) {
        // Has to come before the dead lists are emptied, since the test reads each component's
        // flag.
        for (TypeRegistry* r : _registryList) std::erase_if(r->members, [](Component* c) { return c->_destroyed; });
        _registriesHoldDestroyed = false;
    }
    _deadComponents.clear();
    _deadObjects.clear();
    _deadScenes.clear();
}

std::size_t World::ComponentCount() const {
    return static_cast<std::size_t>(std::count_if(_behaviours.begin(), _behaviours.end(), [](Component* c) { return c; }));
}

void World::Clear() {
    // Scenes returns a copy, so UnloadScene can erase from _scenes during the walk.
    for (Scene* s : Scenes()) UnloadScene(s);
    if (_dontDestroyOnLoad) {
        for (SceneObject* root : _dontDestroyOnLoad->RootObjects()) DestroyObjectNow(root);
        for (auto& o : _dontDestroyOnLoad->_objects) _deadObjects.push_back(std::move(o));
        // The move leaves the pointer null, so the next use makes a new survivors' scene. Scene
        // handles are not restarted.
        _deadScenes.push_back(std::move(_dontDestroyOnLoad));
    }
    _pendingDestroy.clear();
    _batched.clear();
    _batchDepth = 0;
    _activeScene = nullptr;
    EndFrame();
    _behaviours.clear();
    // The registries themselves stay, as RegistryOf finds them by type number; only their members
    // go.
    for (TypeRegistry* r : _registryList) r->members.clear();
    CoroutineScheduler::Get().Clear();
}

}  // namespace engine
