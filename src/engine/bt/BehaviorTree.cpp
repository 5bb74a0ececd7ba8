/*
 * Turns a tree definition into live tasks and runs them. The constructor declares and fills the
 * variables before it builds the tasks, because reading a task's fields checks variable bindings
 * against those declarations. After that one status steers everything: Start sets it to Running,
 * Tick executes the root while it holds, and Complete replaces it, whether the root finished or
 * Stop aborted it.
 */
#include "engine/bt/BehaviorTree.h"

namespace engine::bt {

namespace {

VariableValue DefaultOf(VariableType type) {
    switch (type) {
        case VariableType::Bool: return false;
        case VariableType::Int: return 0;
        case VariableType::Float: return 0.0f;
        case VariableType::String: return std::string();
        case VariableType::Vector2: return Vec2{0, 0};
        case VariableType::Vector3: return Vec3{0, 0, 0};
        case VariableType::Color: return Color{1, 1, 1, 1};
        case VariableType::Object: return Ref<Object>();
    }
    return false;
}

template <class T>
void ReadValue(const Json& j, VariableValue& out, TreeBuildContext& ctx) {
    // The slot must already hold a T, or std::get throws; the constructor seeds it with DefaultOf
    // for the declared type.
    T value = std::get<T>(out);
    data::FieldCodec<T>::Read(j, value, ctx);
    out = value;
}

}  // namespace

// A null definition is replaced by an empty one, so _definition can be dereferenced everywhere
// else.
BehaviorTree::BehaviorTree(std::shared_ptr<const TreeDefinition> definition, TreeBuildContext::Resolver resolver)
    : _definition(definition ? std::move(definition) : std::make_shared<TreeDefinition>()) {
    _context = std::make_unique<TreeBuildContext>(_definition->source, _variables, std::move(resolver));
    for (const VariableData& v : _definition->variables) {
        _context->Declare(v.name, v.type);
        // Set before the value is looked at, so a variable with a null value or a reference that
        // resolves to nothing still has an entry of its declared type.
        _variables.Set(v.name, DefaultOf(v.type));
        if (v.value.is_null()) continue;
        _context->path = "variable '" + v.name + "'";
        if (v.type == VariableType::Object) {
            // The store's entry never moves, so the reference lands there whenever it resolves.
            bool ok = true;
            std::string id = data::ReadRefId(v.value, ok);
            std::string name = v.name;
            _context->DeferRef(id, [this, name](SceneObject* o) {
                if (o) _variables.Set(name, Ref<Object>(o));
            });
            continue;
        }
        VariableValue value = DefaultOf(v.type);
        std::visit(
            [&](auto& held) {
                using T = std::decay_t<decltype(held)>;
                // Objects were handled above; the compile-time test keeps ReadValue from being
                // instantiated for them.
                if constexpr (!std::is_same_v<T, Ref<Object>>) ReadValue<T>(v.value, value, *_context);
            },
            value);
        _variables.Set(v.name, std::move(value));
    }
    if (_definition->hasRoot) _root = Build(_definition->root);
}

BehaviorTree::~BehaviorTree() = default;

std::unique_ptr<Task> BehaviorTree::Build(const TaskData& data) {
    std::unique_ptr<Task> task = data.type->create();
    task->_tree = this;
    task->_path = data.path;
    // Children overwrite this path with their own, so the fields are read before any child is
    // built.
    _context->path = data.path;
    for (auto it = data.fields.begin(); it != data.fields.end(); ++it) {
        // A key without a registered field is passed over here. A read that returns false is
        // reported, and the build goes on.
        const TaskFieldInfo* field = data.type->FindField(it.key());
        if (field && !field->read(*task, it.value(), *_context))
            _context->Problem("field '" + it.key() + "' of " + data.type->name + " has the wrong type");
    }
    for (const TaskData& child : data.children) task->_children.push_back(Build(child));
    return task;
}

std::vector<std::string> BehaviorTree::Problems() const {
    std::vector<std::string> out = _definition->problems;
    out.insert(out.end(), _context->Problems().begin(), _context->Problems().end());
    return out;
}

void BehaviorTree::Awake() {
    if (_awake) return;
    // Set before the walk, so a call to Awake from inside an OnAwake returns at once.
    _awake = true;
    ForEachTask([](Task& t) { t.OnAwake(); });
}

void BehaviorTree::Start() {
    Awake();
    if (!_root || IsRunning()) return;
    _status = TaskStatus::Running;
}

TaskStatus BehaviorTree::Tick() {
    if (!IsRunning()) return _status;
    // The root exists here: only Start sets Running, and it refuses a tree without one.
    TaskStatus s = Task::Execute(*_root);
    if (s != TaskStatus::Running) Complete(s);
    return _status;
}

void BehaviorTree::Stop() {
    if (!IsRunning()) return;
    // Aborting first gives each running task its OnEnd before any task gets OnBehaviorComplete.
    Task::Abort(*_root);
    Complete(TaskStatus::Inactive);
}

void BehaviorTree::Complete(TaskStatus status) {
    // The status changes before the callbacks, so tasks that ask the tree already see it as no
    // longer running.
    _status = status;
    ++_completedRuns;
    ForEachTask([](Task& t) { t.OnBehaviorComplete(); });
}

void BehaviorTree::ResetTasks() {
    ForEachTask([](Task& t) { t.OnReset(); });
}

Task* BehaviorTree::FindTask(std::string_view path) const {
    Task* found = nullptr;
    ForEachTask([&](Task& t) {
        // The walk cannot stop early; the test on found keeps the first match, parents coming
        // before their children.
        if (!found && t.Path() == path) found = &t;
    });
    return found;
}

}  // namespace engine::bt
