#pragma once
// CommandBuffer: structural changes recorded now and made later, on the main thread, when the
// entity world plays the buffer back at one of its fixed points of the frame (EntityWorld.h).
//
//   CommandBuffer& later = world.EndSimulationBuffer();
//   Entity viewer = later.Instantiate(viewerTemplate);   // a stand-in until playback
//   later.Add(viewer, Scale{0.8f});
//   later.Destroy(request);
//
// Commands are played back in the order they were recorded. An entity made by the buffer is a
// stand-in handle, valid only in later commands of the same buffer (or of the same writer
// slot); playback makes the real entity and applies the commands to it. A command whose
// entity is gone by playback time is skipped.
//
// A parallel job records through a ParallelWriter: every index of the job writes into a slot
// of its own (no locks, no sharing), and playback takes the slots in index order, so the
// result is the same with any number of worker threads.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/ecs/EntityManager.h"

namespace engine::ecs {

class CommandBuffer {
public:
    CommandBuffer() = default;
    CommandBuffer(const CommandBuffer&) = delete;
    CommandBuffer& operator=(const CommandBuffer&) = delete;
    CommandBuffer(CommandBuffer&&) = default;
    CommandBuffer& operator=(CommandBuffer&&) = default;

    Entity Create();
    Entity Instantiate(Entity source);
    void Destroy(Entity e);
    // Adds the component or replaces its value.
    template <class T>
    void Add(Entity e, T value = {}) {
        _commands.push_back({Kind::Apply, e, {}, [v = std::move(value)](EntityManager& m, Entity t, Entity) { m.Add<T>(t, v); }});
    }
    // Adds the component with its handle field `member` naming `linked`, which may be an entity
    // this buffer makes: playback puts the real handle in.
    template <class T>
    void AddLinked(Entity e, T value, Entity T::*member, Entity linked) {
        _commands.push_back({Kind::Apply, e, linked, [v = std::move(value), member](EntityManager& m, Entity t, Entity l) {
                                 T copy = v;
                                 copy.*member = l;
                                 m.Add<T>(t, std::move(copy));
                             }});
    }
    template <class T>
    void Set(Entity e, T value) {
        Add<T>(e, std::move(value));
    }
    template <class T>
    void Remove(Entity e) {
        _commands.push_back({Kind::Apply, e, {}, [](EntityManager& m, Entity t, Entity) { m.Remove<T>(t); }});
    }

    bool Empty() const { return _commands.empty(); }
    std::size_t Size() const { return _commands.size(); }
    // Makes every change in recorded order, then empties the buffer.
    void Playback(EntityManager& entities);
    void Clear();

    // Slots for the indices of a parallel job: `For(i)` is the buffer index i records into.
    class ParallelWriter {
    public:
        explicit ParallelWriter(std::size_t count) : _slots(count) {}
        CommandBuffer& For(std::size_t index) { return _slots[index]; }
        std::size_t Count() const { return _slots.size(); }

    private:
        friend class CommandBuffer;
        std::vector<CommandBuffer> _slots;
    };
    // A writer for `count` indices whose slots are played back, in index order, as part of
    // this buffer (after what was recorded before this call, before what is recorded after).
    ParallelWriter& AsParallelWriter(std::size_t count);

private:
    enum class Kind { Create, Instantiate, Destroy, Apply, Writer };
    struct Command {
        Kind kind;
        Entity target;
        Entity source;  // what is instantiated; for Apply, the linked entity
        std::function<void(EntityManager&, Entity, Entity)> apply;
        std::size_t writer = 0;
    };
    static bool IsStandIn(Entity e) { return e.generation == STAND_IN; }
    static constexpr std::uint32_t STAND_IN = 0xFFFFFFFFu;

    std::vector<Command> _commands;
    std::uint32_t _standIns = 0;
    std::vector<std::unique_ptr<ParallelWriter>> _writers;
};

}  // namespace engine::ecs
