#include "engine/ecs/EntityManager.h"

namespace engine::ecs {

Entity EntityManager::Create() {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_generations.size());
        _generations.push_back(0);
    }
    // Odd while alive; after the last odd number the slot starts again at 1 (0 is the null
    // entity's).
    if (++_generations[index] == 0) _generations[index] = 1;
    ++_alive;
    return {index, _generations[index]};
}

bool EntityManager::Destroy(Entity e) {
    if (!Exists(e)) return false;
    for (auto& pool : _pools)
        if (pool) pool->Remove(e.index);
    // The generation moves on now, so the old handle is refused even before the slot is reused.
    ++_generations[e.index];
    _free.push_back(e.index);
    --_alive;
    return true;
}

Entity EntityManager::Instantiate(Entity source) {
    if (!Exists(source)) return NULL_ENTITY;
    Entity e = Create();
    const TypeId prefab = TypeIdOf<Prefab>();
    for (std::size_t id = 0; id < _pools.size(); ++id)
        if (_pools[id] && id != prefab && _pools[id]->Has(source.index)) _pools[id]->Copy(source.index, e.index);
    return e;
}

Entity EntityManager::At(std::uint32_t index) const {
    if (index >= _generations.size() || (_generations[index] & 1u) == 0) return NULL_ENTITY;
    return {index, _generations[index]};
}

void EntityManager::Clear() {
    for (auto& pool : _pools)
        if (pool) pool->Clear();
    _free.clear();
    for (std::uint32_t i = 0; i < _generations.size(); ++i) {
        if (_generations[i] & 1u) ++_generations[i];
        _free.push_back(i);
    }
    _alive = 0;
}

}  // namespace engine::ecs
