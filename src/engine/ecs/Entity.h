#pragma once
// Entity: a handle to one entity of an entity world, an index into the world's slots and the
// generation of that slot. A slot's generation grows every time its entity is destroyed, so a
// handle kept past its entity's end names a slot that has moved on and is refused (reads as
// gone) instead of reaching whatever entity took the slot next. Generation 0 is never given
// out: a default handle is the null entity.
#include <cstdint>
#include <functional>

namespace engine::ecs {

struct Entity {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsNull() const { return generation == 0; }
    friend bool operator==(const Entity&, const Entity&) = default;
};

inline constexpr Entity NULL_ENTITY{};

}  // namespace engine::ecs

template <>
struct std::hash<engine::ecs::Entity> {
    std::size_t operator()(const engine::ecs::Entity& e) const noexcept {
        return std::hash<std::uint64_t>()((static_cast<std::uint64_t>(e.generation) << 32) | e.index);
    }
};
