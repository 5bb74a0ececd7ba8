/*
 * Holds the task types that tree files can name, and the context their fields are read in.
 * Registration fills one entry per name; building a tree then calls the entry's create function
 * and finds its field readers by name. The context files problems under the current path and hands
 * object references to the resolver.
 */
#include "engine/bt/TaskRegistry.h"

#include "engine/Log.h"
#include "engine/bt/Composites.h"

namespace engine::bt {

TreeBuildContext::TreeBuildContext(std::string source, VariableStore& locals, Resolver resolver)
    : _source(std::move(source)), _locals(locals), _resolver(std::move(resolver)) {}

void TreeBuildContext::Problem(const std::string& message) {
    std::string text = _source + ": " + path + ": " + message;
    spdlog::warn("{}", text);
    _problems.push_back(std::move(text));
}

void TreeBuildContext::DeferRef(const std::string& id, std::function<void(SceneObject*)> assign) {
    if (!_resolver) {
        Problem("reference to '" + id + "' cannot be resolved: the tree is not part of a scene");
        return;
    }
    // Problems found when the reference resolves (later, for a scene being loaded) still name
    // the node that holds it.
    _resolver(id, [this, where = path, assign = std::move(assign)](SceneObject* o) {
        // The resolver may call back at once, in the middle of a build, so the current path is put
        // back after assign.
        std::string before = std::move(path);
        path = where;
        assign(o);
        path = std::move(before);
    });
}

const VariableType* TreeBuildContext::DeclaredType(std::string_view name) const {
    auto it = _declared.find(name);
    return it == _declared.end() ? nullptr : &it->second;
}

const TaskFieldInfo* TaskTypeInfo::FindField(std::string_view field) const {
    for (auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

TaskRegistry& TaskRegistry::Get() {
    static TaskRegistry registry;
    // The registry is passed in because calling Get from the registration would re-enter this
    // initialisation.
    static bool builtIn = (RegisterCompositeTasks(registry), true);
    (void)builtIn;
    return registry;
}

TaskTypeInfo& TaskRegistry::Insert(std::string name, TaskKind kind) {
    // Registering again (a second start-up in one process, as tests do) starts the type afresh.
    if (auto it = _byName.find(name); it != _byName.end()) {
        // The entry is reused, so pointers to it stay valid, and clearing the fields keeps
        // repeated Field calls from adding duplicates.
        it->second->fields.clear();
        it->second->kind = kind;
        return *it->second;
    }
    auto info = std::make_unique<TaskTypeInfo>();
    info->name = name;
    info->kind = kind;
    // The entry is on the heap, so this pointer survives growth of _types.
    TaskTypeInfo* raw = info.get();
    _types.push_back(std::move(info));
    _byName[name] = raw;
    return *raw;
}

const TaskTypeInfo* TaskRegistry::Find(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

std::vector<std::string> TaskRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& t : _types) out.push_back(t->name);
    return out;
}

}  // namespace engine::bt
