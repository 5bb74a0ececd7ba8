#pragma once
// BehaviorTree: one running tree, built from its definition. It owns its tasks and its own
// shared variables; it is ticked once a frame, on the main thread, by whoever owns it (a
// BehaviorTreeOwner component in a scene, or code).
//
//   auto tree = std::make_unique<BehaviorTree>(TreeAssets::Load("ScreenFlow"), resolver);
//   tree->SetOwner(object);  // the scene object whose tasks look for "their own" components
//   tree->Start();           // awakes the tasks the first time
//   tree->Tick();            // once a frame: Running until the root finishes
//
// Building sets every task's fields, resolves its references through `resolver` (without one a
// reference is a problem) and reports problems with the file and the node's path. Awake runs
// OnAwake of every task once. When the root finishes, or Stop() ends the tree early (aborting
// what runs), OnBehaviorComplete runs on every task; Start() may then run the tree again.
#include <memory>
#include <string>
#include <vector>

#include "engine/bt/TaskRegistry.h"
#include "engine/bt/TreeData.h"

namespace engine::bt {

class BehaviorTree {
public:
    explicit BehaviorTree(std::shared_ptr<const TreeDefinition> definition, TreeBuildContext::Resolver resolver = {});
    ~BehaviorTree();
    BehaviorTree(const BehaviorTree&) = delete;
    BehaviorTree& operator=(const BehaviorTree&) = delete;

    void SetOwner(SceneObject* owner) { _owner = owner; }
    SceneObject* Owner() const { return _owner; }

    // OnAwake of every task, once; later calls do nothing.
    void Awake();
    bool IsAwake() const { return _awake; }
    // Begins a run (awaking first if needed); nothing when it is already running or has no root.
    void Start();
    // One tick: the root runs; when it finishes the tree completes. Returns the tree's status:
    // Running while it runs, then the root's Success or Failure until the next Start.
    TaskStatus Tick();
    // Aborts the running tasks and completes the tree; nothing when it is not running.
    void Stop();
    // OnReset of every task: every field back to its default.
    void ResetTasks();

    TaskStatus Status() const { return _status; }
    bool IsRunning() const { return _status == TaskStatus::Running; }
    // How many runs have completed (finished or stopped).
    int CompletedRuns() const { return _completedRuns; }

    VariableStore& Variables() { return _variables; }
    Task* Root() const { return _root.get(); }
    const TreeDefinition& Definition() const { return *_definition; }
    // Problems found in the file and while building this tree.
    std::vector<std::string> Problems() const;

    // The task at `path` in the file ("Sequence/ShowPanel[1]"), or nullptr.
    Task* FindTask(std::string_view path) const;
    template <class T>
    std::vector<T*> TasksOf() const {
        std::vector<T*> out;
        ForEachTask([&](Task& t) {
            if (auto* typed = dynamic_cast<T*>(&t)) out.push_back(typed);
        });
        return out;
    }

private:
    std::unique_ptr<Task> Build(const TaskData& data);
    void Complete(TaskStatus status);
    template <class F>
    void ForEachTask(F&& f) const {
        if (_root) Visit(*_root, f);
    }
    template <class F>
    static void Visit(Task& t, F& f) {
        f(t);
        for (auto& c : t.Children()) Visit(*c, f);
    }

    std::shared_ptr<const TreeDefinition> _definition;
    VariableStore _variables;
    std::unique_ptr<TreeBuildContext> _context;  // kept: references of a loading scene resolve later
    std::unique_ptr<Task> _root;
    SceneObject* _owner = nullptr;
    TaskStatus _status = TaskStatus::Inactive;
    bool _awake = false;
    int _completedRuns = 0;
};

}  // namespace engine::bt
