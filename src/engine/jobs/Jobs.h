#pragma once
// Jobs: per-element work spread over worker threads, with handles and dependencies.
//
//   auto move = Jobs::ScheduleParallelFor(nodes, [=](std::size_t i, Node& n) { ... });
//   auto spin = Jobs::ScheduleParallelFor(nodes, [=](std::size_t i, Node& n) { ... }, move);
//   ...                      // the main thread goes on with the frame meanwhile
//   spin.Complete();         // in LateUpdate: both have run, `move` first
//
// A job's function is called once per index, from any worker thread, in no particular order,
// with batches of `batchSize` neighbouring indices kept together. It may write only what
// belongs to its own element (for a node job: that element's node and its subtree) and must
// not touch anything shared: no scene changes, no physics, no engine
// call that is not about its own node. Results then never depend on the number of threads.
//
// The batch size is the grain of the work: a job of no more than one batch is not worth a
// worker's wake-up and runs at once on the scheduling thread, without allocating, before
// ScheduleParallelFor returns (it gives back a completed handle). A larger job is cut into a
// few chunks of whole batches, about as many as there are threads to run them; each thread runs
// its own chunks first (the same ranges of a job of the same size every time, so a job over the
// same elements each frame finds them in the cache of the core that ran them before), then
// takes what is left of the others'. A scheduled
// job keeps its function in pooled storage, so a steady frame schedules without allocating.
// Workers sleep while there is no work; the main thread helps with the chunks while it waits.
//
// The main thread schedules and completes jobs; while a job runs, the main thread must not
// move, reparent or destroy its elements' nodes, nor their ancestors. Destroy() is fine (it is
// deferred to the end of the frame, after every job has been completed). A node job skips the
// elements whose objects are gone. The elements of one node job must not be ancestors of one
// another (two jobs would write the same subtree).
//
// Jobs scheduled during a frame must be completed within it: the Loop completes anything still
// running after the LateUpdate phase.
//
// A function that throws for an element is logged; the job's other elements still run.
//
// With SetWorkerCount(0) every job runs at once on the scheduling thread, in index order, when
// it is scheduled: the single-threaded path for tests and for comparing.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/jobs/JobHandle.h"
#include "engine/jobs/TransformAccessArray.h"

namespace engine {

class Node;
class SceneObject;

namespace detail {

// Room for a job's function (its captures) inside the pooled job; a larger one is kept on the heap.
inline constexpr std::size_t JOB_FUNCTION_SIZE = 96;
using RunRange = void (*)(void* function, std::size_t begin, std::size_t end);
using DestroyFunction = void (*)(void* function);

// The chunks a parallel job of `count` indices is cut into; at most 1 when it is to run inline.
std::size_t ChunkCount(std::size_t count, std::size_t batchSize);
// Storage for the function of the next job to launch (main thread only).
void* NextJobFunction();
JobHandle LaunchJob(RunRange run, DestroyFunction destroy, std::size_t count, std::size_t batchSize,
                    const JobHandle& dependsOn);
void LogJobFailure(const char* what);
Node* NodeOf(SceneObject* object);
// Fills the cached world poses of the elements' parents (see ScheduleParallelFor over nodes).
void PrepareParents(const TransformAccessArray::List& list);

template <class Fn>
void RunElements(Fn& fn, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        try {
            fn(i);
        } catch (const std::exception& e) {
            LogJobFailure(e.what());
        } catch (...) {
            LogJobFailure(nullptr);
        }
    }
}

template <class Fn>
JobHandle Launch(Fn&& fn, std::size_t count, std::size_t batchSize, const JobHandle& dependsOn) {
    using F = std::decay_t<Fn>;
    void* storage = NextJobFunction();
    if constexpr (sizeof(F) <= JOB_FUNCTION_SIZE && alignof(F) <= alignof(std::max_align_t)) {
        new (storage) F(std::forward<Fn>(fn));
        return LaunchJob([](void* f, std::size_t b, std::size_t e) { RunElements(*static_cast<F*>(f), b, e); },
                         [](void* f) { static_cast<F*>(f)->~F(); }, count, batchSize, dependsOn);
    } else {
        *static_cast<F**>(storage) = new F(std::forward<Fn>(fn));
        return LaunchJob([](void* f, std::size_t b, std::size_t e) { RunElements(**static_cast<F**>(f), b, e); },
                         [](void* f) { delete *static_cast<F**>(f); }, count, batchSize, dependsOn);
    }
}

}  // namespace detail

class Jobs {
public:
    // The grain of a node job: below it, handing the elements to workers costs more than their
    // work. Measured with the obstacle motion (ObstacleJobsByGrain in the benchmarks, 4 cores):
    // 1,000 obstacles (about 75 ns an element) take 0.53 times as long on 3 workers at 256 a
    // batch as inline, 0.55 at 64 and 0.57 at 128; 40 run inline.
    static constexpr std::size_t DEFAULT_NODE_BATCH = 256;

    // Runs `fn(index)` for every index in [0, count), after `dependsOn` has completed.
    template <class Fn>
    static JobHandle ScheduleParallelFor(std::size_t count, std::size_t batchSize, Fn&& fn, JobHandle dependsOn = {});
    // Runs `fn(index, node)` for every element of `nodes` whose object still exists.
    template <class Fn>
    static JobHandle ScheduleParallelFor(const TransformAccessArray& nodes, Fn&& fn, JobHandle dependsOn = {},
                                         std::size_t batchSize = DEFAULT_NODE_BATCH);
    // One function on one worker.
    static JobHandle Schedule(std::function<void()> fn, JobHandle dependsOn = {});

    // Worker threads besides the main thread; 0 runs every job on the scheduling thread.
    // Completes every running job first. The default follows the machine's cores, up to
    // MAX_DEFAULT_WORKERS: the per-frame jobs are cut into a few chunks only, so more workers
    // would only sleep.
    static constexpr int MAX_DEFAULT_WORKERS = 3;
    static void SetWorkerCount(int workers);
    static int WorkerCount();
    static int DefaultWorkerCount();
    // Workers asleep now, waiting for work: the ones that have not been woken since.
    static int SleepingWorkers();
    static void CompleteAll();
};

template <class Fn>
JobHandle Jobs::ScheduleParallelFor(std::size_t count, std::size_t batchSize, Fn&& fn, JobHandle dependsOn) {
    if (detail::ChunkCount(count, batchSize) <= 1) {
        dependsOn.Complete();
        detail::RunElements(fn, 0, count);
        return {};
    }
    return detail::Launch(std::forward<Fn>(fn), count, batchSize, dependsOn);
}

template <class Fn>
JobHandle Jobs::ScheduleParallelFor(const TransformAccessArray& nodes, Fn&& fn, JobHandle dependsOn,
                                    std::size_t batchSize) {
    if (detail::ChunkCount(nodes.Size(), batchSize) <= 1) {
        dependsOn.Complete();
        auto each = [&nodes, &fn](std::size_t i) {
            if (SceneObject* o = nodes.Get(i)) fn(i, *detail::NodeOf(o));
        };
        detail::RunElements(each, 0, nodes.Size());
        return {};
    }
    auto list = nodes.Share();
    const std::size_t count = list->size();
    // A node computes its world pose from its parent's, cached on first use. Fill those caches
    // here on the main thread so that two workers never fill the same parent's at once.
    detail::PrepareParents(*list);
    return detail::Launch(
        [list = std::move(list), fn = std::forward<Fn>(fn)](std::size_t i) mutable {
            if (SceneObject* o = (*list)[i].Get()) fn(i, *detail::NodeOf(o));
        },
        count, batchSize, dependsOn);
}

}  // namespace engine
