#pragma once
// JobHandle: what scheduling a job gives back: wait for it (Complete) or make another job wait
// for it (pass it as the dependency). An empty handle stands for a job that is already done.
// A handle is a small value (the job's pooled state and the serial of that use of it), so it
// stays valid, as completed, after its state has been reused for a later job.
#include <cstdint>

namespace engine {

namespace detail {
struct JobState;
struct JobAccess;
}  // namespace detail

class JobHandle {
public:
    JobHandle() = default;

    // Waits until the job and everything it depends on has run; the calling (main) thread
    // helps with the work meanwhile. At once when already complete.
    void Complete();
    bool IsCompleted() const;
    // A handle that completes when both have completed.
    static JobHandle Combine(const JobHandle& a, const JobHandle& b);

private:
    friend struct detail::JobAccess;
    JobHandle(detail::JobState* state, std::uint64_t serial) : _state(state), _serial(serial) {}
    detail::JobState* _state = nullptr;
    std::uint64_t _serial = 0;
};

}  // namespace engine
