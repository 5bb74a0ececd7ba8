#pragma once
// The runtime's own nodes: how children are run, and a wait.
//
//   Sequence      runs its children in order while they succeed; fails at the first failure,
//                 succeeds when all have succeeded (an empty one succeeds).
//   Selector      runs its children in order while they fail; succeeds at the first success,
//                 fails when all have failed (an empty one fails).
//   Parallel      ticks every unfinished child each tick. `successPolicy` One: succeeds once any
//                 child has succeeded, All: once all have; `failurePolicy` likewise for failure.
//                 Failure is looked at first. When every child has finished without meeting a
//                 policy, it succeeds if its success policy is met by then, else fails. Children
//                 still running when it finishes are aborted.
//   Repeat        runs its child `count` times (or for ever with `repeatForever`); with
//                 `endOnFailure` a failure of the child ends it with failure.
//   UntilSuccess  runs its child again until it succeeds; UntilFailure until it fails.
//   Inverter      turns its child's success into failure and failure into success.
//   Wait          succeeds once `seconds` of game time (the frame clock) have passed since it
//                 started.
//
// Within one tick a sequence or selector moves on to its next child at once, so a chain of
// instant tasks finishes in one tick. The looping decorators finish at most one run of their
// child per tick, so a loop over a child that finishes at once can never hold the frame.
#include <vector>

#include "engine/bt/Task.h"
#include "engine/bt/Variables.h"

namespace engine::bt {

class TaskRegistry;

class Sequence : public Composite {
public:
    void OnStart() override { _index = 0; }
    TaskStatus OnUpdate() override;

private:
    std::size_t _index = 0;
};

class Selector : public Composite {
public:
    void OnStart() override { _index = 0; }
    TaskStatus OnUpdate() override;

private:
    std::size_t _index = 0;
};

class Parallel : public Composite {
public:
    enum class Policy : std::int32_t { One = 0, All = 1 };
    Policy successPolicy = Policy::All;
    Policy failurePolicy = Policy::One;

    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnReset() override;

private:
    TaskStatus Finish(TaskStatus status);
    std::vector<TaskStatus> _results;
};

class Repeat : public Decorator {
public:
    Shared<int> count{1};
    Shared<bool> repeatForever{false};
    Shared<bool> endOnFailure{false};

    void OnStart() override { _done = 0; }
    TaskStatus OnUpdate() override;
    void OnReset() override;

private:
    int _done = 0;
};

class UntilSuccess : public Decorator {
public:
    TaskStatus OnUpdate() override;
};

class UntilFailure : public Decorator {
public:
    TaskStatus OnUpdate() override;
};

class Inverter : public Decorator {
public:
    TaskStatus OnUpdate() override;
};

class Wait : public Action {
public:
    Shared<float> seconds{1.0f};

    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnReset() override { seconds = Shared<float>(1.0f); }

private:
    double _startTime = 0;
};

void RegisterCompositeTasks(TaskRegistry& registry);

}  // namespace engine::bt
