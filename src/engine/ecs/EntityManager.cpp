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
        _live.push_back(0);
    }
    // A slot's generation moves on at each use; it skips 0, the null entity's.
    if (++_generations[index] == 0) ++_generations[index];
    _live[index] = 1;
    ++_alive;
    return {index, _generations[index]};
}

bool EntityManager::Destroy(Entity e) {
    if (!Exists(e)) return false;
    for (auto& pool : _pools)
        if (pool) pool->Remove(e.index);
    _live[e.index] = 0;
    // The generation moves on now, so the old handle is refused even before the slot is reused.
    if (++_generations[e.index] == 0) ++_generations[e.index];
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
    if (index >= _live.size() || !_live[index]) return NULL_ENTITY;
    return {index, _generations[index]};
}

void EntityManager::Clear() {
    for (auto& pool : _pools)
        if (pool) pool->Clear();
    _free.clear();
    for (std::uint32_t i = 0; i < _generations.size(); ++i) {
        if (_live[i]) {
            if (++_generations[i] == 0) ++_generations[i];
            _live[i] = 0;
        }
        _free.push_back(i);
    }
    _alive = 0;
}

}  // namespace engine::ecs
