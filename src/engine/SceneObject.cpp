/*
 * Creates scene objects, attaches their components and keeps scene membership and active flags
 * right as the tree changes. The scene owns each created object, while callers get a plain
 * pointer. SetActive and reparenting both end in RefreshActive, which walks down the subtree and
 * wakes, enables or disables components where the effective flag flips. That can run component
 * code which destroys or moves objects, so the walk holds Refs and checks them before going on.
 */
#include "engine/SceneObject.h"

#include <algorithm>
#include <typeinfo>

#include "engine/World.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene* scene) : _name(std::move(name)), _scene(scene), _node(*this) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, Scene* scene) {
    if (!scene) scene = World::Get().ActiveScene();
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), scene));
    SceneObject* raw = owned.get();
    scene->_objects.push_back(std::move(owned));
    scene->_roots.push_back(raw);
    return raw;
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // typeid on the dereferenced pointer gives the component's real class, not the base it was
    // passed as.
    const ComponentClass& cls = ComponentClass::Of(typeid(*raw));
    Attach(std::move(component), cls);
    return raw;
}

void SceneObject::Attach(std::unique_ptr<Component> component, const ComponentClass& cls) {
    Component* raw = component.get();
    // Class and owner are set before the world sees the component, so they are in place when its
    // callbacks run.
    raw->_class = &cls;
    raw->_owner = this;
    _components.push_back(std::move(component));
    World& world = World::Get();
    world.Register(raw);
    if (_activeInHierarchy) {
        Ref<Component> alive(raw);
        world.Awaken(raw);
        if (alive) world.Enable(raw);
    }
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    Node* parent = _node.Parent();
    RefreshActive(parent ? parent->Owner()._activeInHierarchy : true);
}

void SceneObject::RefreshActive(bool parentActive) {
    bool now = parentActive && _activeSelf;
    // Descendants depend on this flag, so if it does not flip, nothing below changes and the walk
    // ends.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    Ref<SceneObject> self(this);
    World& world = World::Get();
    // Index loop: a callback may add components to this object.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_destroyed) continue;
        if (now) {
            Ref<Component> alive(c);
            world.Awaken(c);
            if (alive) world.Enable(c);
        } else {
            world.Disable(c);
            CoroutineScheduler::Get().StopAllOwnedBy(c);
        }
        if (!self) return;
    }
    // A copy, because callbacks may add or remove children during the walk.
    std::vector<Ref<SceneObject>> children;
    for (Node* c : _node.Children()) children.emplace_back(&c->Owner());
    // A child that a callback moved elsewhere was already refreshed under its new parent by
    // OnParentChanged.
    for (auto& child : children)
        if (child && child->_node.Parent() == &_node) child->RefreshActive(_activeInHierarchy);
}

void SceneObject::OnParentChanging(Node* newParent) {
    // SetParent has not cut the old link yet, so no parent here means the object is still in the
    // root list.
    if (!_node.Parent() && _scene) {
        auto& roots = _scene->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    Scene* target = newParent ? newParent->Owner()._scene : _scene;
    if (target == _scene || !target) return;
    // The subtree moves into its new parent's scene.
    std::vector<SceneObject*> subtree{this};
    // The list grows while it is read, so the loop goes by index until the last descendant is in.
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Node* c : subtree[i]->_node.Children()) subtree.push_back(&c->Owner());
    for (SceneObject* o : subtree) {
        auto& from = o->_scene->_objects;
        auto it = std::find_if(from.begin(), from.end(), [o](auto& p) { return p.get() == o; });
        if (it == from.end()) continue;
        // Ownership moves but the object stays at its address, so pointers to it stay valid.
        target->_objects.push_back(std::move(*it));
        from.erase(it);
        o->_scene = target;
    }
}

void SceneObject::OnParentChanged() {
    Node* parent = _node.Parent();
    if (!parent && _scene) _scene->_roots.push_back(this);
    // A root counts as having an active parent, so its own flag alone decides.
    RefreshActive(parent ? parent->Owner()._activeInHierarchy : true);
}

std::vector<Node*> SceneObject::RootSiblings() const {
    std::vector<Node*> out;
    if (_scene)
        for (SceneObject* r : _scene->_roots) out.push_back(&r->_node);
    return out;
}

void SceneObject::SetRootSiblingIndex(int index) {
    if (!_scene) return;
    auto& roots = _scene->_roots;
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, this);
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : _roots)
        out.push_back(o);
    return out;
}

std::vector<SceneObject*> Scene::AllObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(_objects.size());
    for (auto& o : _objects)
        out.push_back(o.get());
    return out;
}

}  // namespace engine
