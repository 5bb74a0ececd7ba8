#pragma once
// ComponentPool: the storage of one component type in an entity world, a sparse set.
//
// Why sparse sets rather than archetype chunks: the crowd's entities change shape as they are
// made (a template's instance loses its non-uniform scale and gains its viewer data, group and
// uniform scale), and whole stands are made and removed at once. In a sparse set adding or
// removing a component touches that component's pool only (an append, or a swap with the last
// element), where archetype chunks would copy every component of the entity into another
// chunk at each step. Each pool is still one contiguous array of plain values that a system
// walks front to back; a query walks the smallest of its pools and finds the others through
// the sparse index, which costs two reads an entity. A removal moves the pool's last element
// into the hole: storage order is no identity, and nothing may pair entities by their
// positions in two queries (hold a handle instead).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ecs/Entity.h"

namespace engine::ecs {

class PoolBase {
public:
    virtual ~PoolBase() = default;

    bool Has(std::uint32_t index) const { return index < _sparse.size() && _sparse[index] != 0; }
    std::size_t Size() const { return _entities.size(); }
    // The entity indices in storage order (parallel to the values).
    const std::vector<std::uint32_t>& Indices() const { return _entities; }
    // Dense position of `index` (Has(index) must hold).
    std::size_t Slot(std::uint32_t index) const { return _sparse[index] - 1; }

    virtual void Remove(std::uint32_t index) = 0;
    // Gives `to` a copy of the value `from` has (replacing one it had).
    virtual void Copy(std::uint32_t from, std::uint32_t to) = 0;
    virtual void Clear() = 0;
    virtual std::unique_ptr<PoolBase> MakeEmpty() const = 0;

protected:
    // Index -> dense position + 1; 0: absent.
    std::vector<std::uint32_t> _sparse;
    std::vector<std::uint32_t> _entities;
};

template <class T>
class ComponentPool final : public PoolBase {
public:
    T& Get(std::uint32_t index) { return _values[_sparse[index] - 1]; }
    const T& Get(std::uint32_t index) const { return _values[_sparse[index] - 1]; }
    // One read of the index: the value, or nullptr when the entity has none.
    T* Find(std::uint32_t index) {
        const std::uint32_t slot = index < _sparse.size() ? _sparse[index] : 0;
        return slot ? &_values[slot - 1] : nullptr;
    }
    T* Values() { return _values.data(); }

    T& Set(std::uint32_t index, T value) {
        if (Has(index)) return Get(index) = std::move(value);
        if (index >= _sparse.size()) _sparse.resize(static_cast<std::size_t>(index) + 1, 0);
        _entities.push_back(index);
        _values.push_back(std::move(value));
        _sparse[index] = static_cast<std::uint32_t>(_entities.size());
        return _values.back();
    }

    void Remove(std::uint32_t index) override {
        if (!Has(index)) return;
        const std::size_t slot = _sparse[index] - 1, last = _entities.size() - 1;
        if (slot != last) {
            _values[slot] = std::move(_values[last]);
            _entities[slot] = _entities[last];
            _sparse[_entities[slot]] = static_cast<std::uint32_t>(slot + 1);
        }
        _values.pop_back();
        _entities.pop_back();
        _sparse[index] = 0;
    }

    void Copy(std::uint32_t from, std::uint32_t to) override {
        T value = Get(from);
        Set(to, std::move(value));
    }

    void Clear() override {
        _sparse.clear();
        _entities.clear();
        _values.clear();
    }

    std::unique_ptr<PoolBase> MakeEmpty() const override { return std::make_unique<ComponentPool<T>>(); }

private:
    std::vector<T> _values;
};

}  // namespace engine::ecs
