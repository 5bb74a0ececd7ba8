#pragma once
// JobHandle: what scheduling a job gives back: wait for it (Complete) or make another job wait
// for it (pass it as the dependency). An empty handle stands for a job that is already done.
#include <memory>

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
    explicit JobHandle(std::shared_ptr<detail::JobState> state) : _state(std::move(state)) {}
    std::shared_ptr<detail::JobState> _state;
};

}  // namespace engine
