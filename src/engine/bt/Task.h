#pragma once
// Task: one node of a behaviour tree. The tree calls it through its lifecycle:
//
//   OnAwake             once, when the tree is created (its fields are set, its references
//                       resolved, its owner known), before the tree first runs;
//   OnStart             each time the task begins to run (the first tick after it was idle);
//   OnUpdate            every tick while it runs, returning Success, Failure or Running;
//   OnEnd               when it stops running: it returned Success or Failure, or its parent
//                       (or the tree) aborted it while it was Running;
//   OnBehaviorComplete  when the whole tree has completed or was stopped, on every task;
//   OnReset             when the tree's tasks are reset: the fields go back to their defaults.
//
// Leaves are actions (they do something, possibly over several ticks) and conditionals (they
// answer at once). Composites run their children in an order of their own; decorators hold one
// child and change what it returns or how often it runs.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace engine::bt {

class BehaviorTree;

enum class TaskStatus { Inactive = 0, Failure = 1, Success = 2, Running = 3 };

const char* ToString(TaskStatus status);

class Task {
public:
    virtual ~Task() = default;
    Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual TaskStatus OnUpdate() { return TaskStatus::Success; }
    virtual void OnEnd() {}
    virtual void OnBehaviorComplete() {}
    virtual void OnReset() {}

    // Where the task sits in its tree file ("Sequence/ShowPanel[1]"), for messages.
    const std::string& Path() const { return _path; }
    bool IsRunning() const { return _running; }
    BehaviorTree& Tree() const { return *_tree; }
    // The scene object whose component runs the tree (nullptr for a tree run by code alone).
    SceneObject* Owner() const;
    const std::vector<std::unique_ptr<Task>>& Children() const { return _children; }

protected:
    // Runs a child for one tick: starts it if it was idle, updates it, ends it if it finished.
    static TaskStatus Execute(Task& child);
    // Ends a running task and every running task below it, deepest first.
    static void Abort(Task& task);

private:
    friend class BehaviorTree;
    BehaviorTree* _tree = nullptr;
    std::string _path;
    bool _running = false;
    std::vector<std::unique_ptr<Task>> _children;
};

// Leaves that act (over one tick or many).
class Action : public Task {};
// Leaves that test something and answer on the tick they run.
class Conditional : public Task {};
// Nodes that run any number of children.
class Composite : public Task {};
// Nodes that run exactly one child.
class Decorator : public Task {
protected:
    Task& Child() const { return *Children().front(); }
};

}  // namespace engine::bt
