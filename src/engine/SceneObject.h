#pragma once
// SceneObject: a named thing in a scene, with a tag, a physics layer, an active flag, one
// Node (its place in the tree) and an ordered list of components. Objects are owned by their
// scene; code holds them by pointer for the moment and by Ref<SceneObject> across frames.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Object.h"

namespace engine {

class Scene;

inline constexpr const char* DEFAULT_OBJECT_NAME = "New Game Object";
inline constexpr const char* UNTAGGED = "Untagged";

class SceneObject : public Object {
public:
    // Creates an empty, active object at the origin, a root of `scene` (the active scene when
    // none is given).
    static SceneObject* Create(std::string name = DEFAULT_OBJECT_NAME, Scene* scene = nullptr);
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Node& GetNode() { return _node; }
    const Node& GetNode() const { return _node; }
    Scene* GetScene() const { return _scene; }
    bool IsDestroying() const { return _destroyRequested; }

    // Adds a component. Awake and OnEnable run at once when this object is active in the
    // hierarchy (and no scene load is batching them).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned), ComponentClass::Of<T>());
        return raw;
    }
    // Adds an already constructed component (the data loader builds them by type name).
    Component* AddComponent(std::unique_ptr<Component> component);

    // The components of class T or of a class derived from it, in the order they were added.
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (!c->_destroyed && c->Is<T>()) return c->As<T>();
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        CollectOwn(out);
        return out;
    }
    // fn(T&) for each of them, in the same order, without collecting them first.
    template <class T, class Fn>
    void ForEachComponent(Fn&& fn) const {
        for (auto& c : _components)
            if (!c->_destroyed && c->Is<T>()) fn(*c->As<T>());
    }
    // This object first, then its descendants depth-first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Node* c : _node.Children())
            if (auto* t = c->Owner().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = &_node; n; n = n->Parent())
            if (auto* t = n->Owner().GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Node;
    friend class Scene;
    friend class World;
    friend class Component;
    friend void Destroy(Object*);

    SceneObject(std::string name, Scene* scene);

    template <class T>
    void CollectOwn(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (!c->_destroyed && c->Is<T>()) out.push_back(c->As<T>());
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        CollectOwn(out);
        for (Node* c : _node.Children()) c->Owner().CollectInChildren(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component, const ComponentClass& cls);
    // Node callbacks: keep the subtree in its parent's scene and the active flags right.
    void OnParentChanging(Node* newParent);
    void OnParentChanged();
    std::vector<Node*> RootSiblings() const;
    void SetRootSiblingIndex(int index);
    // Recomputes active-in-hierarchy for this subtree and delivers Awake/OnEnable/OnDisable.
    void RefreshActive(bool parentActive);

    std::string _name;
    std::string _tag = UNTAGGED;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyRequested = false;
    bool _dead = false;  // taken out of the world; memory freed at the end of the frame
    Scene* _scene = nullptr;
    Node _node;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::GetComponent() const {
    return _owner->GetComponent<T>();
}

// Destroys a scene object (with its subtree) or a component at the end of the frame.
void Destroy(Object* object);
// Takes it out of the world at once: callbacks run now and references read empty.
void DestroyImmediate(Object* object);

}  // namespace engine
