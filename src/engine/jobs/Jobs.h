#pragma once
// Jobs: per-element work spread over worker threads (oneTBB), with handles and dependencies.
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
// The main thread schedules and completes jobs; while a job runs, the main thread must not
// move, reparent or destroy its elements' nodes, nor their ancestors. Destroy() is fine (it is
// deferred to the end of the frame, after every job has been completed). A node job skips the
// elements whose objects are gone. The elements of one node job must not be ancestors of one
// another (two jobs would write the same subtree).
//
// Jobs scheduled during a frame must be completed within it: the Loop completes anything still
// running after the LateUpdate phase.
//
// With SetWorkerCount(0) every job runs at once on the scheduling thread, in index order, when
// it is scheduled: the single-threaded path for tests and for comparing.
#include <cstddef>
#include <functional>

#include "engine/jobs/JobHandle.h"
#include "engine/jobs/TransformAccessArray.h"

namespace engine {

class Node;

class Jobs {
public:
    using ForEach = std::function<void(std::size_t index)>;
    using ForEachNode = std::function<void(std::size_t index, Node& node)>;

    static constexpr std::size_t DEFAULT_NODE_BATCH = 32;

    // Runs `fn` for every index in [0, count), after `dependsOn` has completed.
    static JobHandle ScheduleParallelFor(std::size_t count, std::size_t batchSize, ForEach fn, JobHandle dependsOn = {});
    // Runs `fn` for every element of `nodes` whose object still exists, with its node.
    static JobHandle ScheduleParallelFor(const TransformAccessArray& nodes, ForEachNode fn, JobHandle dependsOn = {},
                                         std::size_t batchSize = DEFAULT_NODE_BATCH);
    // One function on one worker.
    static JobHandle Schedule(std::function<void()> fn, JobHandle dependsOn = {});

    // Worker threads besides the main thread; 0 runs every job on the scheduling thread.
    // Completes every running job first. The default is one less than the machine's cores.
    static void SetWorkerCount(int workers);
    static int WorkerCount();
    static void CompleteAll();
};

}  // namespace engine
