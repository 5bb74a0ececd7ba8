/*
 * Works out a parent's result from the results of its children. Nodes with children run them
 * through Task::Execute, which starts an idle child and ends a finished one, so executing a
 * finished child again begins a new run. Progress is kept in the node and set afresh in OnStart,
 * which lets a later tick resume where the last one stopped.
 */
#include "engine/bt/Composites.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/bt/TaskRegistry.h"

namespace engine::bt {

TaskStatus Sequence::OnUpdate() {
    while (_index < Children().size()) {
        TaskStatus s = Execute(*Children()[_index]);
        // Running leaves _index in place, so the next tick resumes this child and does not repeat
        // those that succeeded.
        if (s != TaskStatus::Success) return s;
        ++_index;
    }
    return TaskStatus::Success;
}

TaskStatus Selector::OnUpdate() {
    while (_index < Children().size()) {
        TaskStatus s = Execute(*Children()[_index]);
        if (s != TaskStatus::Failure) return s;
        ++_index;
    }
    return TaskStatus::Failure;
}

// Running here means not finished yet, which includes children that have not started.
void Parallel::OnStart() { _results.assign(Children().size(), TaskStatus::Running); }

void Parallel::OnReset() {
    successPolicy = Policy::All;
    failurePolicy = Policy::One;
}

TaskStatus Parallel::OnUpdate() {
    // A finished child keeps its result; executing it again would restart it.
    for (std::size_t i = 0; i < Children().size(); ++i)
        if (_results[i] == TaskStatus::Running) _results[i] = Execute(*Children()[i]);
    auto n = static_cast<std::ptrdiff_t>(_results.size());
    auto succeeded = std::count(_results.begin(), _results.end(), TaskStatus::Success);
    auto failed = std::count(_results.begin(), _results.end(), TaskStatus::Failure);
    // With both policies One, a success and a failure in the same tick give Failure. The n > 0
    // test keeps an empty node from failing under All, where 0 == 0 would hold.
    if (failurePolicy == Policy::One ? failed > 0 : n > 0 && failed == n) return Finish(TaskStatus::Failure);
    bool successMet = successPolicy == Policy::One ? succeeded > 0 : succeeded == n;
    if (successMet) return Finish(TaskStatus::Success);
    // Example: with both policies All, two successes and one failure among three children meet
    // neither policy, and 2 + 1 == 3 ends the node as a failure.
    if (succeeded + failed == n) return Finish(TaskStatus::Failure);
    return TaskStatus::Running;
}

TaskStatus Parallel::Finish(TaskStatus status) {
    // Abort ignores idle tasks, so finished children can be passed too.
    for (auto& c : Children()) Abort(*c);
    return status;
}

TaskStatus Repeat::OnUpdate() {
    bool forever = repeatForever.Get();
    // A count of zero or less succeeds without running the child.
    if (!forever && _done >= count.Get()) return TaskStatus::Success;
    TaskStatus s = Execute(Child());
    if (s == TaskStatus::Running) return s;
    if (s == TaskStatus::Failure && endOnFailure.Get()) return TaskStatus::Failure;
    ++_done;
    // Checked again so the last run ends the node in its own tick: with count 2 and an instant
    // child, the first tick returns Running and the second Success.
    if (!forever && _done >= count.Get()) return TaskStatus::Success;
    return TaskStatus::Running;  // the next run begins on the next tick
}

void Repeat::OnReset() {
    count = Shared<int>(1);
    repeatForever = Shared<bool>(false);
    endOnFailure = Shared<bool>(false);
}

TaskStatus UntilSuccess::OnUpdate() {
    // Execute has already ended a child that failed, so returning Running makes the next tick
    // start it anew.
    return Execute(Child()) == TaskStatus::Success ? TaskStatus::Success : TaskStatus::Running;
}

TaskStatus UntilFailure::OnUpdate() {
    return Execute(Child()) == TaskStatus::Failure ? TaskStatus::Success : TaskStatus::Running;
}

TaskStatus Inverter::OnUpdate() {
    TaskStatus s = Execute(Child());
    if (s == TaskStatus::Success) return TaskStatus::Failure;
    if (s == TaskStatus::Failure) return TaskStatus::Success;
    return s;
}

void Wait::OnStart() { _startTime = Time::NowPrecise(); }

TaskStatus Wait::OnUpdate() {
    // The duration is read on each tick, not fixed at the start.
    return Time::NowPrecise() - _startTime >= seconds.Get() ? TaskStatus::Success : TaskStatus::Running;
}

void RegisterCompositeTasks(TaskRegistry& registry) {
    registry.Add<Sequence>("Sequence");
    registry.Add<Selector>("Selector");
    registry.Add<Parallel>("Parallel")
        .Field("successPolicy", &Parallel::successPolicy)
        .Field("failurePolicy", &Parallel::failurePolicy);
    registry.Add<Repeat>("Repeat")
        .Field("count", &Repeat::count)
        .Field("repeatForever", &Repeat::repeatForever)
        .Field("endOnFailure", &Repeat::endOnFailure);
    registry.Add<UntilSuccess>("UntilSuccess");
    registry.Add<UntilFailure>("UntilFailure");
    registry.Add<Inverter>("Inverter");
    registry.Add<Wait>("Wait").Field("seconds", &Wait::seconds);
}

}  // namespace engine::bt
