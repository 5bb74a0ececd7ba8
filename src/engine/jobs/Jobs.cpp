#include "engine/jobs/Jobs.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace engine {

namespace detail {

// One scheduled job. It is launched into its own task group once every job it depends on has
// finished (the last of them launches it, from its worker), and waited for on the main thread.
// The scheduler keeps every job that has not been waited for, so a worker never holds the last
// reference to one.
struct JobState {
    std::function<void()> work;
    std::vector<std::shared_ptr<JobState>> dependencies;  // until waited for
    std::mutex mutex;
    std::vector<JobState*> dependents;  // guarded by `mutex`
    bool finished = false;              // guarded by `mutex`
    std::atomic<bool> done{false};
    std::atomic<int> waiting{0};  // unfinished dependencies, plus one while being scheduled
    bool waited = false;          // main thread only
    tbb::task_group group;
};

struct JobAccess {
    static std::shared_ptr<JobState> State(const JobHandle& h) { return h._state; }
    static JobHandle Make(std::shared_ptr<JobState> s) { return JobHandle(std::move(s)); }
};

}  // namespace detail

namespace {

using detail::JobAccess;
using detail::JobState;

std::shared_ptr<JobState> StateOf(const JobHandle& h) { return JobAccess::State(h); }

class Scheduler {
public:
    static Scheduler& Get() {
        static Scheduler scheduler;
        return scheduler;
    }

    ~Scheduler() { CompleteAll(); }

    JobHandle Schedule(std::function<void()> work, std::initializer_list<const JobHandle*> deps);
    void Complete(JobState& s);
    void CompleteAll();
    void SetWorkers(int workers);
    int Workers() const { return _workers; }

private:
    Scheduler() { SetWorkers(std::max(0, tbb::info::default_concurrency() - 1)); }
    void Run(JobState* s);
    void Finish(JobState* s);

    int _workers = 0;
    std::unique_ptr<tbb::task_arena> _arena;
    std::vector<std::shared_ptr<JobState>> _inFlight;
};

void RunWork(JobState* s) {
    if (!s->work) return;
    try {
        s->work();
    } catch (const std::exception& e) {
        spdlog::error("a job failed: {}", e.what());
    } catch (...) {
        spdlog::error("a job failed");
    }
}

void Scheduler::Run(JobState* s) {
    RunWork(s);
    Finish(s);
}

void Scheduler::Finish(JobState* s) {
    std::vector<JobState*> ready;
    {
        std::lock_guard lock(s->mutex);
        s->finished = true;
        ready.swap(s->dependents);
    }
    s->done.store(true, std::memory_order_release);
    for (JobState* d : ready)
        if (d->waiting.fetch_sub(1, std::memory_order_acq_rel) == 1) d->group.run([this, d] { Run(d); });
}

JobHandle Scheduler::Schedule(std::function<void()> work, std::initializer_list<const JobHandle*> deps) {
    auto s = std::make_shared<JobState>();
    s->work = std::move(work);
    if (_workers == 0) {
        // Single-threaded: everything it depends on has run already (or runs now), then it runs.
        for (const JobHandle* d : deps)
            if (auto ds = StateOf(*d)) Complete(*ds);
        RunWork(s.get());
        s->work = nullptr;
        s->finished = true;
        s->done = true;
        s->waited = true;
        return JobAccess::Make(std::move(s));
    }
    s->waiting = 1;
    for (const JobHandle* d : deps) {
        auto ds = StateOf(*d);
        if (!ds) continue;
        std::lock_guard lock(ds->mutex);
        if (ds->finished) continue;
        ds->dependents.push_back(s.get());
        s->waiting.fetch_add(1, std::memory_order_relaxed);
        s->dependencies.push_back(std::move(ds));
    }
    _inFlight.push_back(s);
    if (s->waiting.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        JobState* raw = s.get();
        _arena->execute([this, raw] { raw->group.run([this, raw] { Run(raw); }); });
    }
    return JobAccess::Make(std::move(s));
}

void Scheduler::Complete(JobState& s) {
    if (s.waited) return;
    // Its dependencies first: once they have been waited for, they have launched this job.
    for (auto& d : s.dependencies) Complete(*d);
    _arena->execute([&s] { s.group.wait(); });
    s.waited = true;
    s.dependencies.clear();
    s.work = nullptr;  // lets go of what the job held (a shared node list, say)
    if (_inFlight.size() > 64)
        _inFlight.erase(std::remove_if(_inFlight.begin(), _inFlight.end(), [](auto& j) { return j->waited; }),
                        _inFlight.end());
}

void Scheduler::CompleteAll() {
    // In scheduling order, so every job's dependencies are waited for before it.
    std::vector<std::shared_ptr<JobState>> all = std::move(_inFlight);
    _inFlight.clear();
    for (auto& s : all) Complete(*s);
}

void Scheduler::SetWorkers(int workers) {
    CompleteAll();
    _workers = std::max(0, workers);
    _arena.reset();
    // The arena's slot for the main thread comes on top of the workers.
    if (_workers > 0) _arena = std::make_unique<tbb::task_arena>(_workers + 1, 1);
}

}  // namespace

void JobHandle::Complete() {
    if (_state && !_state->waited) Scheduler::Get().Complete(*_state);
}

bool JobHandle::IsCompleted() const { return !_state || _state->done.load(std::memory_order_acquire); }

JobHandle JobHandle::Combine(const JobHandle& a, const JobHandle& b) {
    return Scheduler::Get().Schedule(nullptr, {&a, &b});
}

JobHandle Jobs::ScheduleParallelFor(std::size_t count, std::size_t batchSize, ForEach fn, JobHandle dependsOn) {
    std::size_t grain = std::max<std::size_t>(1, batchSize);
    if (Scheduler::Get().Workers() == 0) {
        return Scheduler::Get().Schedule(
            [count, fn = std::move(fn)] {
                for (std::size_t i = 0; i < count; ++i) fn(i);
            },
            {&dependsOn});
    }
    return Scheduler::Get().Schedule(
        [count, grain, fn = std::move(fn)] {
            tbb::parallel_for(
                tbb::blocked_range<std::size_t>(0, count, grain),
                [&fn](const tbb::blocked_range<std::size_t>& r) {
                    for (std::size_t i = r.begin(); i != r.end(); ++i) fn(i);
                },
                tbb::static_partitioner());
        },
        {&dependsOn});
}

JobHandle Jobs::ScheduleParallelFor(const TransformAccessArray& nodes, ForEachNode fn, JobHandle dependsOn,
                                    std::size_t batchSize) {
    auto list = nodes.Share();
    // A node computes its world pose from its parent's, cached on first use. Fill those caches
    // here on the main thread so that two workers never fill the same parent's at once.
    for (const Ref<SceneObject>& ref : *list)
        if (SceneObject* o = ref.Get())
            if (Node* p = o->GetNode().Parent()) p->LocalToWorldMatrix();
    return ScheduleParallelFor(
        list->size(), batchSize,
        [list, fn = std::move(fn)](std::size_t i) {
            if (SceneObject* o = (*list)[i].Get()) fn(i, o->GetNode());
        },
        std::move(dependsOn));
}

JobHandle Jobs::Schedule(std::function<void()> fn, JobHandle dependsOn) {
    return Scheduler::Get().Schedule(std::move(fn), {&dependsOn});
}

void Jobs::SetWorkerCount(int workers) { Scheduler::Get().SetWorkers(workers); }
int Jobs::WorkerCount() { return Scheduler::Get().Workers(); }
void Jobs::CompleteAll() { Scheduler::Get().CompleteAll(); }

}  // namespace engine
