#include "engine/ecs/CommandBuffer.h"

namespace engine::ecs {

Entity CommandBuffer::Create() {
    Entity standIn{_standIns++, STAND_IN};
    _commands.push_back({Kind::Create, standIn, {}, {}});
    return standIn;
}

Entity CommandBuffer::Instantiate(Entity source) {
    Entity standIn{_standIns++, STAND_IN};
    _commands.push_back({Kind::Instantiate, standIn, source, {}});
    return standIn;
}

void CommandBuffer::Destroy(Entity e) { _commands.push_back({Kind::Destroy, e, {}, {}}); }

CommandBuffer::ParallelWriter& CommandBuffer::AsParallelWriter(std::size_t count) {
    _writers.push_back(std::make_unique<ParallelWriter>(count));
    // This command marks the writer's place in the order. The unique_ptr keeps the returned
    // reference valid when `_writers` grows.
    _commands.push_back({Kind::Writer, {}, {}, {}, _writers.size() - 1});
    return *_writers.back();
}

void CommandBuffer::Playback(EntityManager& entities) {
    // Commands may record into this buffer's writers only before playback: taking the lists
    // out first keeps playback safe if a command's change records more (it goes to the next).
    std::vector<Command> commands = std::move(_commands);
    std::vector<std::unique_ptr<ParallelWriter>> writers = std::move(_writers);
    // Read before Clear sets it to zero; it sizes the table below.
    const std::uint32_t standIns = _standIns;
    Clear();
    std::vector<Entity> made(standIns);
    auto resolve = [&made](Entity e) { return IsStandIn(e) ? (e.index < made.size() ? made[e.index] : NULL_ENTITY) : e; };
    for (Command& c : commands) {
        switch (c.kind) {
            case Kind::Create: made[c.target.index] = entities.Create(); break;
            case Kind::Instantiate: made[c.target.index] = entities.Instantiate(resolve(c.source)); break;
            case Kind::Destroy: entities.Destroy(resolve(c.target)); break;
            case Kind::Apply: {
                Entity t = resolve(c.target);
                if (entities.Exists(t)) c.apply(entities, t, resolve(c.source));
                break;
            }
            case Kind::Writer:
                // Each slot replays with its own table, so index 0 in two slots means two
                // different entities.
                for (CommandBuffer& slot : writers[c.writer]->_slots) slot.Playback(entities);
                break;
        }
    }
}

void CommandBuffer::Clear() {
    _commands.clear();
    _writers.clear();
    _standIns = 0;
}

}  // namespace engine::ecs
