#pragma once
// SceneSingleton<T>: the base of every manager component. One instance of T is registered at a
// time and reached through T::Instance(); a manager placed in a scene registers itself when it is
// created, and reading Instance() when there is none finds one in the loaded scenes or makes one.
//
// Creation (Awake, before the first frame):
//   1. another live instance is registered: this component's whole scene object is destroyed at
//      once and OnConstruct is not called (OnDestruct still runs, from OnDestroy);
//   2. otherwise this component is registered, its object is moved to the scene that survives
//      scene loads when _dontDestroyOnLoad is set, and OnConstruct runs.
// Destruction (OnDestroy): the registration is cleared if it is this component, then OnDestruct
// runs. Overrides must tolerate OnDestruct without a matching OnConstruct; unsubscribing a handler
// that was never subscribed does nothing.
//
// Managers put their set-up in OnConstruct and their tear-down in OnDestruct; Awake and OnDestroy
// are final so the rules above cannot be bypassed by an override that forgets the base call.
//
// The registration is a weak reference: once the instance is destroyed it reads as none, even
// before OnDestroy has cleared it.
#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace game {

template <class T>
class SceneSingleton : public engine::Component {
public:
    // The registered instance. When there is none: the first live component of type T on an
    // active object of the loaded scenes, registered; failing that, a new one. Never null.
    // Components on inactive objects are not taken: they have not been constructed yet (their
    // Awake waits until their object becomes active, and then finds this instance and stands down).
    static T* Instance() {
        if (T* registered = _instance.Get()) return registered;
        if (T* found = engine::World::Get().FindObjectOfType<T>(false)) {
            _instance = found;
            return found;
        }
        return CreateInstanceObject();
    }

    // True when an instance is registered and alive.
    static bool IsInstanceCreated() { return _instance.IsAlive(); }

    // Creates an instance only when none is registered (the loaded scenes are not searched).
    static T* CreateInstance() {
        if (!_instance) CreateInstanceObject();
        return _instance.Get();
    }

    // A new empty scene object with the default name in the active scene, holding a new T, which
    // registers itself as it is created. When another instance was registered already, the new one
    // destroys itself on creation, and the registered one is returned instead.
    static T* CreateInstanceObject() {
        engine::SceneObject* object = engine::SceneObject::Create(engine::DEFAULT_OBJECT_NAME);
        T* created = object->AddComponent<T>();
        engine::Ref<T> alive(created);
        if (alive) {
            _instance = created;
            return created;
        }
        return _instance.Get();
    }

    bool DontDestroyOnLoad() const { return _dontDestroyOnLoad; }
    // Adds the serialized field of the base to a manager's registration.
    template <class Builder>
    static void DescribeSingleton(Builder& builder) {
        builder.Field("_dontDestroyOnLoad", &SceneSingleton::_dontDestroyOnLoad);
    }
    // Set with the scene data, before the component is created.
    void SetDontDestroyOnLoad(bool value) { _dontDestroyOnLoad = value; }

protected:
    SceneSingleton() = default;

    virtual void OnConstruct() {}
    virtual void OnDestruct() {}

    void Awake() final {
        T* self = static_cast<T*>(this);
        T* registered = _instance.Get();
        if (registered && registered != self) {
            engine::DestroyImmediate(&GetSceneObject());
            return;
        }
        _instance = self;
        if (_dontDestroyOnLoad) engine::World::Get().DontDestroyOnLoad(&GetSceneObject());
        OnConstruct();
    }

    void OnDestroy() final {
        if (_instance.Get() == static_cast<T*>(this)) _instance.Reset();
        OnDestruct();
    }

    // When true the instance's scene object survives the loading of other scenes.
    bool _dontDestroyOnLoad = true;

private:
    static inline engine::Ref<T> _instance;
};

}  // namespace game
