#include "engine/jobs/Jobs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/platform/Threads.h"

namespace engine {

namespace detail {

// One scheduled job, kept in the scheduler's pool and reused. Its indices are cut into
// `chunks` ranges of `chunkSize`. Each thread has its own chunks: chunk c belongs to thread
// c % threads (the main thread is thread 0), so a job that runs every frame over the same
// elements finds each range in the cache of the core that ran it the frame before, and a job
// over the same elements that depends on it (cut the same way) finds what that one just wrote.
// A thread out of its own chunks takes another's, from the far end. Everything but the
// function's own run is guarded by the scheduler's lock, so once `done` is set no thread touches
// the state again and the main thread may reuse it.
struct JobState {
    alignas(std::max_align_t) unsigned char function[JOB_FUNCTION_SIZE];
    RunRange run = nullptr;
    DestroyFunction destroy = nullptr;  // set while `function` holds a function
    std::uint64_t serial = 0;           // which use of this state a handle stands for
    std::size_t count = 0;
    std::size_t chunkSize = 0;
    std::size_t chunks = 0;
    std::size_t claimedChunks = 0;
    std::size_t doneChunks = 0;
    std::vector<std::uint8_t> claimed;  // per chunk; the capacity is kept
    int waiting = 0;                     // unfinished jobs it depends on
    std::vector<JobState*> dependents;   // launched when this one is done; the capacity is kept
    JobState* nextReady = nullptr;       // the queue of jobs with chunks left to claim
    std::atomic<bool> done{false};

    void ReleaseFunction() {
        if (destroy) destroy(function);
        destroy = nullptr;
        run = nullptr;
    }
};

struct JobAccess {
    static JobState* State(const JobHandle& h) { return h._serial && h._state->serial == h._serial ? h._state : nullptr; }
    static JobHandle Make(JobState* s) { return JobHandle(s, s->serial); }
};

}  // namespace detail

namespace {

using detail::JobAccess;
using detail::JobState;

// The thread running this code: 0 the main thread (and any other that is not a worker), 1... the
// workers.
thread_local int t_threadSlot = 0;

// Chunks per thread: a few, so that a thread slowed by the machine does not hold up the job,
// but not so many that claiming them costs.
constexpr std::size_t CHUNKS_PER_THREAD = 2;
// How long a thread out of work keeps looking before it sleeps: long enough to catch the next
// job of the same frame (the spin after the move), short enough to cost nothing between frames.
constexpr auto SPIN_BEFORE_SLEEP = std::chrono::microseconds(50);

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// The scheduler's lock is held for a few dozen instructions at a time. A thread that finds it
// taken tries again for a while before it blocks: a blocked thread is put to sleep by the
// system, and waking it costs more than the whole chunk it was about to run.
constexpr int LOCK_TRIES = 256;

void Acquire(std::unique_lock<std::mutex>& lock) {
    for (int i = 0; i < LOCK_TRIES; ++i) {
        if (lock.try_lock()) return;
        Pause();
    }
    lock.lock();
}

// Spins until `ready()` or SPIN_BEFORE_SLEEP has passed; true when ready.
template <class Ready>
bool SpinFor(Ready ready) {
    auto until = std::chrono::steady_clock::now() + SPIN_BEFORE_SLEEP;
    for (int i = 0;; ++i) {
        if (ready()) return true;
        Pause();
        if ((i & 63) == 63 && std::chrono::steady_clock::now() >= until) return ready();
    }
}

class Scheduler {
public:
    static Scheduler& Get() {
        static Scheduler scheduler;
        return scheduler;
    }

    ~Scheduler() { StopWorkers(); }

    std::size_t ChunkCount(std::size_t count, std::size_t batchSize) const;
    void* NextFunction();
    JobHandle Launch(detail::RunRange run, detail::DestroyFunction destroy, std::size_t count, std::size_t batchSize,
                     std::initializer_list<const JobHandle*> deps);
    void Complete(JobState& s);
    void CompleteAll();
    void SetWorkers(int workers);
    int Workers() const { return _workers; }
    int Sleeping() {
        std::lock_guard lock(_mutex);
        return _sleeping;
    }

private:
    struct Chunk {
        JobState* job = nullptr;
        std::size_t index = 0;
    };
    // The chunk of `s` that `slot` should run next: one of its own, else another's from the far
    // end; chunks() when none is left.
    std::size_t PickChunk(const JobState& s, int slot) const;

    Scheduler() { SetWorkers(Jobs::DefaultWorkerCount()); }
    void StopWorkers();
    void WorkerLoop(int slot);
    JobState* Take();
    void Recycle(JobState* s);
    void SweepFinished();
    // The rest of these run under `_mutex`.
    bool Claim(Chunk& out);
    void RunChunk(std::unique_lock<std::mutex>& lock, const Chunk& c);
    void MakeReady(JobState* s);
    void Finish(JobState* s);

    int _workers = 0;
    std::vector<std::thread> _threads;
    std::mutex _mutex;
    std::condition_variable _work;      // workers wait here for chunks
    std::condition_variable _finished;  // the main thread waits here for a job to be done
    bool _stopping = false;
    std::atomic<bool> _anyReady{false};  // mirrors `_readyHead`, for spinning without the lock
    std::atomic<bool> _stop{false};      // mirrors `_stopping`
    int _sleeping = 0;                   // workers waiting on `_work`
    JobState* _readyHead = nullptr;
    JobState* _readyTail = nullptr;

    // Main thread only.
    std::vector<std::unique_ptr<JobState>> _pool;
    std::vector<JobState*> _free;
    std::vector<JobState*> _inFlight;  // launched and not yet reused
    JobState* _next = nullptr;         // taken for the job being launched
    std::uint64_t _serial = 0;
};

std::size_t Scheduler::ChunkCount(std::size_t count, std::size_t batchSize) const {
    if (_workers == 0 || count == 0) return count == 0 ? 0 : 1;
    std::size_t batch = std::max<std::size_t>(1, batchSize);
    std::size_t batches = (count + batch - 1) / batch;
    return std::min(batches, static_cast<std::size_t>(_workers + 1) * CHUNKS_PER_THREAD);
}

JobState* Scheduler::Take() {
    if (_free.empty()) {
        SweepFinished();
        if (_free.empty()) {
            _pool.push_back(std::make_unique<JobState>());
            return _pool.back().get();
        }
    }
    JobState* s = _free.back();
    _free.pop_back();
    return s;
}

void Scheduler::Recycle(JobState* s) {
    s->ReleaseFunction();
    _free.push_back(s);
}

// Reuses the states of the jobs that are done; their handles read as completed from now on.
void Scheduler::SweepFinished() {
    auto keep = std::partition(_inFlight.begin(), _inFlight.end(),
                               [](JobState* s) { return !s->done.load(std::memory_order_acquire); });
    for (auto it = keep; it != _inFlight.end(); ++it) Recycle(*it);
    _inFlight.erase(keep, _inFlight.end());
}

void* Scheduler::NextFunction() {
    if (!_next) _next = Take();
    return _next->function;
}

JobHandle Scheduler::Launch(detail::RunRange run, detail::DestroyFunction destroy, std::size_t count,
                            std::size_t batchSize, std::initializer_list<const JobHandle*> deps) {
    JobState* s = run ? _next : Take();
    _next = nullptr;
    s->run = run;
    s->destroy = destroy;
    s->serial = ++_serial;
    s->count = count;
    s->chunks = run ? ChunkCount(count, batchSize) : 0;
    std::size_t batch = std::max<std::size_t>(1, batchSize);
    std::size_t batches = (count + batch - 1) / batch;
    s->chunkSize = s->chunks ? (batches + s->chunks - 1) / s->chunks * batch : 0;
    if (s->chunkSize) s->chunks = (count + s->chunkSize - 1) / s->chunkSize;
    s->claimedChunks = 0;
    s->doneChunks = 0;
    s->claimed.assign(s->chunks, 0);
    s->nextReady = nullptr;
    s->done.store(false, std::memory_order_relaxed);
    _inFlight.push_back(s);
    {
        std::unique_lock lock(_mutex, std::defer_lock);
        Acquire(lock);
        s->waiting = 0;
        for (const JobHandle* d : deps) {
            JobState* ds = JobAccess::State(*d);
            if (!ds || ds->done.load(std::memory_order_relaxed)) continue;
            ds->dependents.push_back(s);
            ++s->waiting;
        }
        if (s->waiting == 0) MakeReady(s);
    }
    return JobAccess::Make(s);
}

void Scheduler::MakeReady(JobState* s) {
    if (s->chunks == 0) {
        Finish(s);
        return;
    }
    if (_readyTail)
        _readyTail->nextReady = s;
    else
        _readyHead = s;
    _readyTail = s;
    _anyReady.store(true, std::memory_order_release);
    std::size_t wake = std::min(s->chunks, static_cast<std::size_t>(_sleeping));
    for (std::size_t i = 0; i < wake; ++i) _work.notify_one();
}

void Scheduler::Finish(JobState* s) {
    for (JobState* d : s->dependents)
        if (--d->waiting == 0) MakeReady(d);
    s->dependents.clear();
    s->done.store(true, std::memory_order_release);
    _finished.notify_all();
}

std::size_t Scheduler::PickChunk(const JobState& s, int slot) const {
    const std::size_t threads = static_cast<std::size_t>(_workers) + 1;
    for (std::size_t c = static_cast<std::size_t>(slot) % threads; c < s.chunks; c += threads)
        if (!s.claimed[c]) return c;
    for (std::size_t c = s.chunks; c-- > 0;)
        if (!s.claimed[c]) return c;
    return s.chunks;
}

bool Scheduler::Claim(Chunk& out) {
    // The oldest ready job first: the ones launched later may depend on it.
    JobState* s = _readyHead;
    if (!s) return false;
    std::size_t c = PickChunk(*s, t_threadSlot);
    s->claimed[c] = 1;
    out = Chunk{s, c};
    if (++s->claimedChunks == s->chunks) {
        _readyHead = s->nextReady;
        if (!_readyHead) {
            _readyTail = nullptr;
            _anyReady.store(false, std::memory_order_relaxed);
        }
        s->nextReady = nullptr;
    }
    return true;
}

void Scheduler::RunChunk(std::unique_lock<std::mutex>& lock, const Chunk& c) {
    JobState* s = c.job;
    std::size_t begin = c.index * s->chunkSize;
    std::size_t end = std::min(s->count, begin + s->chunkSize);
    lock.unlock();
    s->run(s->function, begin, end);
    Acquire(lock);
    if (++s->doneChunks == s->chunks) Finish(s);
}

void Scheduler::WorkerLoop(int slot) {
    t_threadSlot = slot;
    std::unique_lock lock(_mutex, std::defer_lock);
    Acquire(lock);
    for (;;) {
        if (!_readyHead && !_stopping) {
            lock.unlock();
            SpinFor([this] { return _anyReady.load(std::memory_order_acquire) || _stop.load(std::memory_order_relaxed); });
            Acquire(lock);
            ++_sleeping;
            _work.wait(lock, [this] { return _stopping || _readyHead; });
            --_sleeping;
        }
        if (_stopping) return;
        Chunk c;
        if (Claim(c)) RunChunk(lock, c);
    }
}

void Scheduler::Complete(JobState& s) {
    if (s.done.load(std::memory_order_acquire)) return;
    std::unique_lock lock(_mutex, std::defer_lock);
    Acquire(lock);
    while (!s.done.load(std::memory_order_relaxed)) {
        Chunk c;
        if (Claim(c)) {
            RunChunk(lock, c);
            continue;
        }
        // The rest is running on workers: it is usually a matter of microseconds.
        lock.unlock();
        SpinFor([this, &s] {
            return s.done.load(std::memory_order_acquire) || _anyReady.load(std::memory_order_acquire);
        });
        Acquire(lock);
        if (!s.done.load(std::memory_order_relaxed) && !_readyHead) _finished.wait(lock);
    }
}

void Scheduler::CompleteAll() {
    // In launching order: a job's dependencies were launched before it.
    for (JobState* s : _inFlight) Complete(*s);
    for (JobState* s : _inFlight) Recycle(s);
    _inFlight.clear();
}

void Scheduler::StopWorkers() {
    CompleteAll();
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _stop = true;
    }
    _work.notify_all();
    for (std::thread& t : _threads) t.join();
    _threads.clear();
    _stopping = false;
    _stop = false;
}

void Scheduler::SetWorkers(int workers) {
    StopWorkers();
    // Without threads every job runs on the main thread, whatever was asked for.
    _workers = THREADS_AVAILABLE ? std::max(0, workers) : 0;
    for (int i = 0; i < _workers; ++i) _threads.emplace_back([this, i] { WorkerLoop(i + 1); });
}

}  // namespace

namespace detail {

std::size_t ChunkCount(std::size_t count, std::size_t batchSize) { return Scheduler::Get().ChunkCount(count, batchSize); }
void* NextJobFunction() { return Scheduler::Get().NextFunction(); }

JobHandle LaunchJob(RunRange run, DestroyFunction destroy, std::size_t count, std::size_t batchSize,
                    const JobHandle& dependsOn) {
    return Scheduler::Get().Launch(run, destroy, count, batchSize, {&dependsOn});
}

void LogJobFailure(const char* what) {
    if (what)
        spdlog::error("a job failed: {}", what);
    else
        spdlog::error("a job failed");
}

Node* NodeOf(SceneObject* object) { return &object->GetNode(); }

void PrepareParents(const TransformAccessArray::List& list) {
    for (const Ref<SceneObject>& ref : list)
        if (SceneObject* o = ref.Get())
            if (Node* p = o->GetNode().Parent()) p->LocalToWorldMatrix();
}

}  // namespace detail

void JobHandle::Complete() {
    if (JobState* s = JobAccess::State(*this)) Scheduler::Get().Complete(*s);
}

bool JobHandle::IsCompleted() const {
    JobState* s = JobAccess::State(*this);
    return !s || s->done.load(std::memory_order_acquire);
}

JobHandle JobHandle::Combine(const JobHandle& a, const JobHandle& b) {
    if (Scheduler::Get().Workers() == 0) {
        JobHandle(a).Complete();
        JobHandle(b).Complete();
        return {};
    }
    return Scheduler::Get().Launch(nullptr, nullptr, 0, 1, {&a, &b});
}

JobHandle Jobs::Schedule(std::function<void()> fn, JobHandle dependsOn) {
    if (Scheduler::Get().Workers() == 0) {
        dependsOn.Complete();
        auto once = [&fn](std::size_t) { fn(); };
        detail::RunElements(once, 0, 1);
        return {};
    }
    return detail::Launch([fn = std::move(fn)](std::size_t) { fn(); }, 1, 1, dependsOn);
}

void Jobs::SetWorkerCount(int workers) { Scheduler::Get().SetWorkers(workers); }
int Jobs::WorkerCount() { return Scheduler::Get().Workers(); }
void Jobs::CompleteAll() { Scheduler::Get().CompleteAll(); }
int Jobs::SleepingWorkers() { return Scheduler::Get().Sleeping(); }

int Jobs::DefaultWorkerCount() {
    if constexpr (!THREADS_AVAILABLE) return 0;
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, MAX_DEFAULT_WORKERS);
}

}  // namespace engine
