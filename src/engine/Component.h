#pragma once
// Component: behaviour attached to a scene object. The engine calls it through its lifecycle:
//
//   Awake       once, when it is added to an object that is active in the hierarchy, or when its
//               object first becomes active (for objects made inactive, Awake waits);
//               for a loaded scene: every Awake of the scene, in file order, before any OnEnable.
//   OnEnable    each time it becomes enabled and its object active in the hierarchy;
//   Start       once, at the start of the first frame in which it is enabled, before any
//               FixedUpdate or Update of that frame;
//   FixedUpdate every fixed physics step (0.02 s of game time), then the physics world steps and
//               contacts and trigger entries are delivered (OnCollisionEnter, OnTriggerEnter ...);
//   Update      every frame, then coroutines resume, then frame-clock tweens advance;
//   LateUpdate  every frame after all updates;
//   OnDisable   each time it stops being enabled-and-active (also just before destruction);
//   OnDestroy   once, when it or its object is destroyed.
//
// Destroy() is deferred to the end of the frame; DestroyImmediate() takes the object out of the
// world at once (callbacks run, references read empty), while its memory is kept until the end
// of the frame so that a caller up the stack is never left with a freed `this`.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "engine/TypeName.h"

namespace engine {

class SceneObject;
class Node;
class Collider;
struct Collision;

// What the look-ups know of one concrete component class: which of the classes looked for it is
// (itself and its bases). Each answer is learned once, by a cast on the first component of the
// class met by a look-up of that class, and kept for the run, so that finding components by
// type reads a table instead of casting. One per class, never freed; safe from any thread.
class ComponentClass {
public:
    static const ComponentClass& Of(const std::type_info& concrete);
    template <class T>
    static const ComponentClass& Of() {
        static const ComponentClass& cls = Of(typeid(T));
        return cls;
    }

    TypeId Id() const { return _id; }

    // Whether `c` (of this class) is a T.
    template <class T>
    bool Is(const Component& c) const {
        if constexpr (std::is_same_v<T, Component>) {
            return true;
        } else {
            TypeId wanted = TypeIdOf<T>();
            if (wanted >= KNOWN_CLASSES) return dynamic_cast<const T*>(&c) != nullptr;
            std::uint8_t known = _kinship[wanted].load(std::memory_order_relaxed);
            if (known != UNKNOWN) return known == IS;
            bool is = dynamic_cast<const T*>(&c) != nullptr;
            _kinship[wanted].store(is ? IS : IS_NOT, std::memory_order_relaxed);
            return is;
        }
    }

    explicit ComponentClass(TypeId id) : _id(id) {}

private:
    // Classes numbered beyond this are answered by a cast each time (still right, only slower).
    static constexpr TypeId KNOWN_CLASSES = 1024;
    static constexpr std::uint8_t UNKNOWN = 0, IS_NOT = 1, IS = 2;

    TypeId _id;
    mutable std::array<std::atomic<std::uint8_t>, KNOWN_CLASSES> _kinship{};
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& GetSceneObject() const { return *_owner; }
    Node& GetNode() const;
    const std::string& Name() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // True from the moment Destroy or DestroyImmediate was asked for.
    bool IsDestroying() const { return _destroyRequested; }

    template <class T>
    T* GetComponent() const;

    // Starts a coroutine owned by this component: it runs at once until its first wait and is
    // resumed by the loop on later frames. It stops when this component is destroyed or its
    // object deactivated. Refused (logged, returns an empty handle) while the object is inactive.
    CoroutineHandle StartCoroutine(Coroutine coroutine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    // Contacts, delivered by the physics layer during the fixed step that detects them.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // Look-ups by type: whether this component is a T, and it as a T (a plain pointer
    // adjustment for classes derived from Component).
    template <class T>
    bool Is() const {
        return _class->Is<T>(*this);
    }
    template <class T>
    T* As() {
        if constexpr (requires(Component* c) { static_cast<T*>(c); })
            return static_cast<T*>(this);
        else
            return dynamic_cast<T*>(this);
    }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class World;
    friend class Loop;
    friend void Destroy(Object*);

    const ComponentClass* _class = nullptr;  // set when attached to its object
    SceneObject* _owner = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableDelivered = false;  // OnEnable ran without a matching OnDisable yet
    bool _destroyRequested = false;
    bool _destroyed = false;
    std::size_t _registryIndex = 0;
};

}  // namespace engine
