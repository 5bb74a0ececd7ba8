#pragma once
// EntityJobs: per-entity work on the job pool (engine/jobs/Jobs.h).
//
//   std::vector<std::uint32_t>& viewers = _viewers;     // kept by the system, reused each frame
//   em.Collect<ViewerData, Position>(viewers);
//   world.AddDependency(EntityJobs::ScheduleForEach<ViewerData, Position>(em, viewers, 256,
//       [=](Entity, ViewerData& v, Position& p) { ... }, world.Dependency()));
//
// `fn` is called once for every collected entity, from any thread, in no particular order; it
// may read and write the given components of its own entity only (and read what nobody writes
// meanwhile). The collected list and the pools must stay as they are until the job completes:
// no structural change to the world before then (the world completes its jobs before it plays
// back a buffer). Jobs of one batch or less run at once on the calling thread, in order.
#include <cstdint>
#include <vector>

#include "engine/ecs/EntityManager.h"
#include "engine/jobs/Jobs.h"

namespace engine::ecs {

class EntityJobs {
public:
    // Runs fn(entity, first, others...) over every entity of First's pool, walking its storage
    // front to back (no list to collect first); an entity without one of the others, or a
    // template, is skipped. The pools must stay as they are until the job completes.
    template <class First, class... Others, class Fn>
    static JobHandle ScheduleForEachOf(EntityManager& entities, std::size_t batchSize, Fn fn, JobHandle dependsOn = {}) {
        ComponentPool<First>* first = entities.FindPool<First>();
        if (!first || first->Size() == 0) return {};
        EntityManager* em = &entities;
        const PoolBase* prefabs = entities.FindPool<Prefab>();
        if (prefabs && prefabs->Size() == 0) prefabs = nullptr;
        auto others = std::make_tuple(&entities.Pool<Others>()...);
        First* values = first->Values();
        const std::uint32_t* indices = first->Indices().data();
        return Jobs::ScheduleParallelFor(
            first->Size(), batchSize,
            [values, indices, prefabs, others, em, fn](std::size_t i) {
                const std::uint32_t index = indices[i];
                if (prefabs && prefabs->Has(index)) return;
                std::apply(
                    [&](auto*... p) {
                        auto found = std::make_tuple(p->Find(index)...);
                        std::apply(
                            [&](auto*... c) {
                                if ((c && ...)) fn(Entity{index, em->GenerationOf(index)}, values[i], *c...);
                            },
                            found);
                    },
                    others);
            },
            dependsOn);
    }

    template <class... Ts, class Fn>
    static JobHandle ScheduleForEach(EntityManager& entities, const std::vector<std::uint32_t>& indices,
                                     std::size_t batchSize, Fn fn, JobHandle dependsOn = {}) {
        if (indices.empty()) return {};
        const std::uint32_t* list = indices.data();
        EntityManager* em = &entities;
        auto pools = std::make_tuple(&entities.Pool<Ts>()...);
        return Jobs::ScheduleParallelFor(
            indices.size(), batchSize,
            [list, em, pools, fn](std::size_t i) {
                const std::uint32_t index = list[i];
                std::apply([&](auto*... p) { fn(Entity{index, em->GenerationOf(index)}, p->Get(index)...); }, pools);
            },
            dependsOn);
    }
};

}  // namespace engine::ecs
