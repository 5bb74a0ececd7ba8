#pragma once
// World: every loaded scene and the registry of live components, in creation order. There is
// one world per program (World::Get()); tests start each case from World::Get().Clear().
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace engine {

inline constexpr const char* DONT_DESTROY_ON_LOAD_SCENE = "DontDestroyOnLoad";

class World {
public:
    static World& Get();

    // Scenes.
    Scene* CreateScene(std::string name, int buildIndex = -1);
    // The scene new objects go into; made on demand ("Main") when there is none.
    Scene* ActiveScene();
    void SetActiveScene(Scene* scene);
    Scene* FindScene(std::string_view name) const;
    Scene* FindScene(int handle) const;
    // Loaded scenes in load order, the survivors' scene excluded.
    std::vector<Scene*> Scenes() const;
    // Destroys every object of the scene now and forgets the scene. The survivors' scene and
    // a scene that is not loaded are left alone.
    void UnloadScene(Scene* scene);
    // Moves the root of `object` into the scene that survives scene loads.
    void DontDestroyOnLoad(SceneObject* object);
    Scene* DontDestroyOnLoadScene();

    // Live components of type T in every loaded scene (the survivors' scene included), in
    // creation order; inactive objects only when asked.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : RegistryOf<T>().members)
            if (!c->_destroyed && (includeInactive || c->IsActiveAndEnabled())) return c->As<T>();
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : RegistryOf<T>().members)
            if (!c->_destroyed && (includeInactive || c->IsActiveAndEnabled())) out.push_back(c->As<T>());
        return out;
    }

    // While a batch is open, added components and activated objects wait; closing the outermost
    // batch runs every waiting Awake in order, then every OnEnable in order. Scene loading uses it.
    void BeginLifecycleBatch();
    void EndLifecycleBatch();

    // Destroys everything, the survivors' scene too, and frees it.
    void Clear();

    // Loop phases (called by Loop).
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunLateUpdates();
    // Frees what was destroyed during the frame and performs deferred Destroy requests.
    void EndFrame();

    std::size_t ComponentCount() const;

private:
    friend class SceneObject;
    friend class Component;
    friend void Destroy(Object*);
    friend void DestroyImmediate(Object*);

    // The live components of one looked-for class (and its derived classes), in creation order.
    // Made on the first look-up of the class from the components alive then, and kept by every
    // registration after; destroyed ones are skipped by the look-ups and dropped when the frame
    // ends, before their memory goes.
    struct TypeRegistry {
        bool (*is)(const Component&) = nullptr;
        std::vector<Component*> members;
    };
    template <class T>
    const TypeRegistry& RegistryOf() const {
        return RegistryOf(TypeIdOf<T>(), [](const Component& c) { return c.Is<T>(); });
    }
    const TypeRegistry& RegistryOf(TypeId type, bool (*is)(const Component&)) const;

    World() = default;
    void Register(Component* component);
    void Awaken(Component* component);
    void Enable(Component* component);
    void Disable(Component* component);
    void TearDown(Component* component);
    void DestroyObjectNow(SceneObject* object);
    void DestroyComponentNow(Component* component);
    template <class F>
    void Call(Component* c, const char* what, F&& f);

    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _dontDestroyOnLoad;
    Scene* _activeScene = nullptr;
    int _nextSceneHandle = 1;

    std::vector<Component*> _behaviours;  // creation order; null where destroyed
    mutable std::vector<std::unique_ptr<TypeRegistry>> _registries;  // by looked-for class; null: not looked for yet
    mutable std::vector<TypeRegistry*> _registryList;                 // the made ones, for registration
    bool _registriesHoldDestroyed = false;
    std::vector<Ref<Object>> _pendingDestroy;
    std::vector<std::unique_ptr<Component>> _deadComponents;
    std::vector<std::unique_ptr<SceneObject>> _deadObjects;
    std::vector<std::unique_ptr<Scene>> _deadScenes;
    std::vector<Ref<SceneObject>> _sweepOwners;

    int _batchDepth = 0;
    std::vector<Ref<Component>> _batched;
};

}  // namespace engine
