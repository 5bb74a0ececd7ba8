/*
 * Keeps each task's OnStart, OnUpdate and OnEnd calls in order by means of its _running flag.
 */
#include "engine/bt/Task.h"

#include "engine/bt/BehaviorTree.h"

namespace engine::bt {

const char* ToString(TaskStatus status) {
    switch (status) {
        case TaskStatus::Inactive: return "Inactive";
        case TaskStatus::Failure: return "Failure";
        case TaskStatus::Success: return "Success";
        case TaskStatus::Running: return "Running";
    }
    return "?";
}

SceneObject* Task::Owner() const { return _tree ? _tree->Owner() : nullptr; }

TaskStatus Task::Execute(Task& child) {
    if (!child._running) {
        child._running = true;
        child.OnStart();
    }
    TaskStatus status = child.OnUpdate();
    if (status != TaskStatus::Running) {
        // Cleared before OnEnd, so the task already counts as idle there and its next Execute
        // calls OnStart.
        child._running = false;
        child.OnEnd();
    }
    return status;
}

void Task::Abort(Task& task) {
    // An idle task ends the descent, so a parent must not finish while a child still runs.
    if (!task._running) return;
    for (auto& c : task._children) Abort(*c);
    task._running = false;
    task.OnEnd();
}

}  // namespace engine::bt
