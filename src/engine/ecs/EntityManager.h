#pragma once
// EntityManager: the entities of one entity world and their components.
//
//   EntityManager& em = world.Entities();
//   Entity e = em.Create();
//   em.Add(e, Position{{0, 1, 0}});
//   em.ForEach<ViewerData, Position>([](Entity, ViewerData& v, Position& p) { ... });
//   em.Destroy(e);              // now; a handle kept to it is refused from here on
//
// Components are plain values (copyable, default-constructible structs without behaviour),
// each type stored in its own contiguous pool (ComponentPool.h says why sparse sets). Every
// call takes a handle and refuses a stale one: Get gives nullptr, Add and Remove do nothing
// and say so by their result. An entity carrying `Prefab` is a template: queries never see it,
// Instantiate copies its other components into a new entity.
//
// Main thread only, like the scene. A parallel job may read and write the components of the
// entities it was given (each its own), never create, add, remove or destroy: record those in
// a CommandBuffer instead, which the world plays back at its fixed points of the frame.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/TypeName.h"
#include "engine/ecs/ComponentPool.h"
#include "engine/ecs/Entity.h"

namespace engine::ecs {

// Marks an entity as a template (see Instantiate).
struct Prefab {};

class EntityManager {
public:
    EntityManager() = default;
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;

    Entity Create();
    // Destroys the entity and its components; false for a stale or null handle.
    bool Destroy(Entity e);
    bool Exists(Entity e) const {
        // A slot's generation is odd while its entity lives: one read answers both.
        return (e.generation & 1u) != 0 && e.index < _generations.size() && _generations[e.index] == e.generation;
    }
    // A new entity with copies of every component of `source` but its Prefab mark; the null
    // entity when `source` is gone.
    Entity Instantiate(Entity source);
    // Live entities, templates included.
    std::size_t Count() const { return _alive; }
    // The live handle of slot `index` (null when the slot is free).
    Entity At(std::uint32_t index) const;
    // Destroys every entity; handles given out before are all refused afterwards.
    void Clear();

    // Adds the component, or replaces the value it has; nullptr (and nothing done) when the
    // handle is stale.
    template <class T>
    T* Add(Entity e, T value = {}) {
        if (!Exists(e)) return nullptr;
        return &Pool<T>().Set(e.index, std::move(value));
    }
    template <class T>
    bool Remove(Entity e) {
        if (!Exists(e)) return false;
        ComponentPool<T>* pool = FindPool<T>();
        if (!pool || !pool->Has(e.index)) return false;
        pool->Remove(e.index);
        return true;
    }
    template <class T>
    T* Get(Entity e) {
        if (!Exists(e)) return nullptr;
        ComponentPool<T>* pool = FindPool<T>();
        return pool ? pool->Find(e.index) : nullptr;
    }
    template <class T>
    bool Has(Entity e) const {
        if (!Exists(e)) return false;
        const ComponentPool<T>* pool = const_cast<EntityManager*>(this)->FindPool<T>();
        return pool && pool->Has(e.index);
    }
    bool IsTemplate(Entity e) const { return Has<Prefab>(e); }

    // The pool of T, made on first use.
    template <class T>
    ComponentPool<T>& Pool() {
        const TypeId id = TypeIdOf<T>();
        if (id >= _pools.size()) _pools.resize(static_cast<std::size_t>(id) + 1);
        if (!_pools[id]) _pools[id] = std::make_unique<ComponentPool<T>>();
        return static_cast<ComponentPool<T>&>(*_pools[id]);
    }
    template <class T>
    ComponentPool<T>* FindPool() {
        const TypeId id = TypeIdOf<T>();
        return id < _pools.size() ? static_cast<ComponentPool<T>*>(_pools[id].get()) : nullptr;
    }

    // The entity indices carrying every one of Ts, templates left out, in the storage order of
    // the smallest of their pools; appended to `out` (cleared first).
    template <class... Ts>
    void Collect(std::vector<std::uint32_t>& out) {
        out.clear();
        PoolBase* pools[] = {FindPool<Ts>()...};
        PoolBase* driver = nullptr;
        for (PoolBase* p : pools) {
            if (!p) return;
            if (!driver || p->Size() < driver->Size()) driver = p;
        }
        const PoolBase* prefabs = FindPool<Prefab>();
        if (prefabs && prefabs->Size() == 0) prefabs = nullptr;
        out.reserve(driver->Size());
        for (std::uint32_t index : driver->Indices()) {
            bool all = true;
            for (PoolBase* p : pools) all = all && p->Has(index);
            if (all && !(prefabs && prefabs->Has(index))) out.push_back(index);
        }
    }

    // Calls fn(entity, components...) for each entity carrying all of Ts (templates left out).
    // The function may change values; structural changes wait for a command buffer.
    template <class... Ts, class Fn>
    void ForEach(Fn&& fn) {
        std::vector<std::uint32_t> indices;
        Collect<Ts...>(indices);
        for (std::uint32_t index : indices) fn(Entity{index, _generations[index]}, Pool<Ts>().Get(index)...);
    }

    std::uint32_t GenerationOf(std::uint32_t index) const { return _generations[index]; }

private:
    // Per slot: moves on at every creation (to an odd number) and destruction (to an even one).
    std::vector<std::uint32_t> _generations;
    std::vector<std::uint32_t> _free;
    std::vector<std::unique_ptr<PoolBase>> _pools;  // by TypeId; null: never used
    std::size_t _alive = 0;
};

}  // namespace engine::ecs
