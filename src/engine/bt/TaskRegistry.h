#pragma once
// TaskRegistry: what tree files may name. Each task type registers its name and its fields in
// declared order (the defaults being those of a new task), as components do:
//
//   TaskRegistry::Get().Add<ShowPanel>("ShowPanel")
//       .Field("panel", &ShowPanel::panel)
//       .Field("immediately", &ShowPanel::immediately);
//
// Fields are read with the scene data's codecs (numbers, strings, enums, vectors, colours,
// {"ref": "<object id>"} references ...). A Shared<T> field also takes {"var": "<name>"}, a
// variable the tree declares, or {"global": "<name>"}, a global variable. The runtime's own
// composites are registered on first use; registration happens at start-up, before any tree is
// read.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/bt/Task.h"
#include "engine/bt/Variables.h"
#include "engine/data/FieldCodec.h"

namespace engine::bt {

using data::Json;

enum class TaskKind { Action, Conditional, Composite, Decorator };

// What reading one tree's fields needs: where problems are reported (the file and the node's
// path), the tree's variables, and how object ids are resolved.
class TreeBuildContext : public data::ReadContext {
public:
    using Resolver = std::function<void(const std::string& id, std::function<void(SceneObject*)> assign)>;

    TreeBuildContext(std::string source, VariableStore& locals, Resolver resolver);

    // Logs the problem at once (the file and the node's path) and keeps it.
    void Problem(const std::string& message) override;
    void DeferRef(const std::string& id, std::function<void(SceneObject*)> assign) override;

    // The declared type of a tree variable; nullptr when the tree declares none of that name.
    const VariableType* DeclaredType(std::string_view name) const;
    void Declare(const std::string& name, VariableType type) { _declared[name] = type; }
    VariableStore& Locals() const { return _locals; }

    std::string path;  // the node being read
    const std::vector<std::string>& Problems() const { return _problems; }

private:
    std::string _source;
    VariableStore& _locals;
    Resolver _resolver;
    std::map<std::string, VariableType, std::less<>> _declared;
    std::vector<std::string> _problems;
};

// Reads one field of a task; plain types go through the scene data's codecs.
template <class V>
struct TaskFieldCodec {
    static bool Read(const Json& j, V& out, TreeBuildContext& ctx) { return data::FieldCodec<V>::Read(j, out, ctx); }
};

template <class T>
struct TaskFieldCodec<Shared<T>> {
    static bool Read(const Json& j, Shared<T>& out, TreeBuildContext& ctx) {
        if (j.is_object() && j.contains("var")) {
            if (!j["var"].is_string()) return false;
            std::string name = j["var"].get<std::string>();
            const VariableType* type = ctx.DeclaredType(name);
            if (!type) {
                ctx.Problem("unknown variable '" + name + "'");
                return true;
            }
            if (*type != VariableTypeOf<T>()) {
                ctx.Problem("variable '" + name + "' holds " + ToString(*type) + ", the field takes " +
                            ToString(VariableTypeOf<T>()));
                return true;
            }
            out.Bind(&ctx.Locals(), std::move(name));
            return true;
        }
        if (j.is_object() && j.contains("global")) {
            if (!j["global"].is_string()) return false;
            out.Bind(&Globals(), j["global"].get<std::string>());
            return true;
        }
        return data::FieldCodec<T>::Read(j, out.OwnValue(), ctx);
    }
};

struct TaskFieldInfo {
    std::string name;
    std::function<bool(Task&, const Json&, TreeBuildContext&)> read;
};

struct TaskTypeInfo {
    std::string name;
    TaskKind kind = TaskKind::Action;
    std::function<std::unique_ptr<Task>()> create;
    std::vector<TaskFieldInfo> fields;

    const TaskFieldInfo* FindField(std::string_view field) const;
    // Children it takes: none for leaves, one for decorators, any number for composites.
    bool TakesChildren() const { return kind == TaskKind::Composite || kind == TaskKind::Decorator; }
};

template <class T>
class TaskTypeBuilder {
public:
    explicit TaskTypeBuilder(TaskTypeInfo& info) : _info(&info) {}

    // A field read from the tree file; `member` may belong to a base class of T.
    template <class V, class C>
    TaskTypeBuilder& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        _info->fields.push_back(TaskFieldInfo{std::move(name), [member](Task& t, const Json& j, TreeBuildContext& ctx) {
                                                  return TaskFieldCodec<V>::Read(j, static_cast<C&>(static_cast<T&>(t)).*member,
                                                                                 ctx);
                                              }});
        return *this;
    }

private:
    TaskTypeInfo* _info;
};

class TaskRegistry {
public:
    static TaskRegistry& Get();

    template <class T>
    TaskTypeBuilder<T> Add(std::string name) {
        static_assert(std::is_base_of_v<Task, T>);
        TaskKind kind = std::is_base_of_v<Decorator, T>     ? TaskKind::Decorator
                        : std::is_base_of_v<Composite, T>   ? TaskKind::Composite
                        : std::is_base_of_v<Conditional, T> ? TaskKind::Conditional
                                                            : TaskKind::Action;
        TaskTypeInfo& info = Insert(std::move(name), kind);
        info.create = [] { return std::unique_ptr<Task>(new T()); };
        return TaskTypeBuilder<T>(info);
    }

    const TaskTypeInfo* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    TaskTypeInfo& Insert(std::string name, TaskKind kind);

    std::vector<std::unique_ptr<TaskTypeInfo>> _types;
    std::unordered_map<std::string, TaskTypeInfo*> _byName;
};

}  // namespace engine::bt
