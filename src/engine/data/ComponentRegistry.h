#pragma once
// ComponentRegistry: what scene data may name. Each component type registers its name, its
// serialized fields (in declared order, the defaults being those of a new component) and the
// operations that designer events in the data may call.
//
//   ComponentRegistry::Get().Add<Teleport>("Teleport")
//       .Field("exitPoint", &Teleport::exitPoint)
//       .Field("onTeleport", &Teleport::onTeleport)
//       .Operation("SetPushing", &Teleport::SetPushing);
//
// A type whose designer numbers must fall in a range adds a Check (see FieldChecker):
//
//   .Check([](IceHole& h, FieldChecker& f) { f.AtLeast("puckCount", h.puckCount, 1, 3); });
//
// A component with private serialized fields registers them from a static member function.
// Registration happens at start-up, before any scene is read; the registry is read-only after
// that, so background loads may read it without locks.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/DesignerEvent.h"
#include "engine/data/FieldCodec.h"

namespace engine::data {

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const Json&, ReadContext&)> read;
    std::function<Json(const Component&, WriteContext&)> write;
};

struct OperationInfo {
    std::string name;
    bool takesArgument = false;
    // Calls the operation; returns false when the argument does not fit its parameter.
    std::function<bool(Component&, const Json&)> invoke;
    // Operations whose parameter is a scene object (a button to switch off ...): bound with
    // "argument": {"ref": "<object id>"}, resolved when the scene loads.
    std::function<void(Component&, SceneObject*)> invokeWithObject;
};

// Checks the designer numbers of one component read from data (ComponentTypeBuilder::Check). A
// component registers a check for the fields it cannot work with every value of: a count that
// divides or is repeated, a range that something is mapped from. The check runs once the
// component's fields have been set from the file, before Awake; each unusable value is reported
// as a problem of the file at the object, naming the field, and a sound value takes its place.
class FieldChecker {
public:
    FieldChecker(ReadContext& ctx, std::string type) : _ctx(ctx), _type(std::move(type)) {}
    // Reports "field 'FIELD' of TYPE WHAT".
    void Report(std::string_view field, std::string_view what);
    // A value below `least` (or not a number) is reported and replaced by `fallback`.
    void AtLeast(std::string_view field, int& value, int least, int fallback);
    void AtLeast(std::string_view field, float& value, float least, float fallback);
    // A value not above `bound` (or not a number) is reported and replaced by `fallback`.
    void Above(std::string_view field, float& value, float bound, float fallback);

private:
    ReadContext& _ctx;
    std::string _type;
};

struct ComponentTypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    // The first component of this type (or derived from it) on an object.
    std::function<Component*(SceneObject&)> findOn;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::function<void(Component&, FieldChecker&)> check;  // may be empty

    const FieldInfo* FindField(std::string_view field) const;
    const OperationInfo* FindOperation(std::string_view op) const;
};

template <class T>
class ComponentTypeBuilder;

class ComponentRegistry {
public:
    static ComponentRegistry& Get();

    template <class T>
    ComponentTypeBuilder<T> Add(std::string name);

    const ComponentTypeInfo* Find(std::string_view name) const;
    const ComponentTypeInfo* Find(std::type_index type) const;
    // The registered type of a live component (its exact class).
    const ComponentTypeInfo* TypeOf(const Component& component) const;
    std::vector<std::string> Names() const;

private:
    template <class T>
    friend class ComponentTypeBuilder;
    ComponentTypeInfo& Insert(std::string name, std::type_index type);

    std::vector<std::unique_ptr<ComponentTypeInfo>> _types;
    std::unordered_map<std::string, ComponentTypeInfo*> _byName;
    std::unordered_map<std::type_index, ComponentTypeInfo*> _byType;
};

// A designer event's bindings in scene data:
//   [{"target": "<object id>", "component": "Type", "operation": "Name", "argument": <value>}]
// Without "argument", an operation that takes one receives the event's own argument. An
// operation that takes a scene object gets {"ref": "<object id>"} (an object of the same file),
// or, without "argument", the scene object the event carries (an event of one SceneObject*).
Json ToArgument();
template <class A>
Json ToArgument(const A& a) {
    if constexpr (std::is_enum_v<A>)
        return static_cast<std::underlying_type_t<A>>(a);
    else if constexpr (std::is_arithmetic_v<A> || std::is_convertible_v<A, std::string>)
        return a;
    else
        return nullptr;
}

// Runs the check of `type` (if it has one) on a component whose fields were just read.
void CheckFields(const ComponentTypeInfo& type, Component& component, ReadContext& ctx);

void ReportBadArgument(const OperationInfo& op);
void ResolveBinding(const Json& binding, ReadContext& ctx,
                    std::function<void(Ref<Component>, const OperationInfo*, Json argument, Binding)> done);
// Calls a bound operation with its fixed argument, its scene-object argument or `own` (the
// event's); with `passesOwnObject`, a scene-object operation gets `ownObject` (the event's).
// False when the argument does not fit.
bool InvokeBound(Component& target, const OperationInfo& op, const Json& fixed, const Binding& info, bool useFixed,
                 const Json& own, SceneObject* ownObject = nullptr, bool passesOwnObject = false);

// The scene object an event passes, when its one argument is a SceneObject*.
template <class... Args>
SceneObject* OwnObject(const Args&... args) {
    if constexpr (sizeof...(Args) == 1 && (std::is_same_v<Args, SceneObject*> && ...))
        return (args, ...);
    else
        return nullptr;
}
template <class... Args>
inline constexpr bool PASSES_OBJECT = sizeof...(Args) == 1 && (std::is_same_v<std::remove_cvref_t<Args>, SceneObject*> && ...);

template <class... Args>
struct FieldCodec<DesignerEvent<Args...>> {
    static bool Read(const Json& j, DesignerEvent<Args...>& out, ReadContext& ctx) {
        if (!j.is_array()) return false;
        DesignerEvent<Args...>* slot = &out;
        for (const Json& b : j) {
            ResolveBinding(b, ctx, [slot, &ctx](Ref<Component> target, const OperationInfo* op, Json fixed, Binding info) {
                bool useFixed = !fixed.is_null() || sizeof...(Args) == 0;
                // A scene-object operation bound without an object takes the event's own.
                bool passesOwn = op->invokeWithObject && !info.argumentObject.Get();
                if (passesOwn && !PASSES_OBJECT<Args...>) {
                    ctx.Problem("binding '" + info.component + "." + info.operation +
                                "' needs an object as its argument: {\"ref\": \"<id>\"}");
                    return;
                }
                Binding kept = info;
                slot->AddBound(
                    [target, op, fixed, useFixed, passesOwn, kept](Args... a) {
                        if (Component* c = target.Get())
                            if (!InvokeBound(*c, *op, fixed, kept, useFixed, useFixed ? Json() : ToArgument(a...),
                                             OwnObject(a...), passesOwn))
                                ReportBadArgument(*op);
                    },
                    std::move(info));
            });
        }
        return true;
    }
    static Json Write(const DesignerEvent<Args...>& ev, WriteContext& ctx) {
        Json a = Json::array();
        for (const Binding& b : ev.Bindings()) {
            Json e{{"target", ctx.IdOf(OwnerOf(b.target.Get()))}, {"component", b.component}, {"operation", b.operation}};
            if (b.argumentObject.Get())
                e["argument"] = Json{{"ref", ctx.IdOf(OwnerOf(b.argumentObject.Get()))}};
            else if (!b.argument.empty())
                e["argument"] = Json::parse(b.argument);
            a.push_back(std::move(e));
        }
        return a;
    }
};

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentTypeInfo& info) : _info(&info) {}

    // A serialized field; `member` may belong to a base class of T.
    template <class V, class C>
    ComponentTypeBuilder& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        _info->fields.push_back(FieldInfo{
            std::move(name),
            [member](Component& c, const Json& j, ReadContext& ctx) {
                return FieldCodec<V>::Read(j, static_cast<C&>(static_cast<T&>(c)).*member, ctx);
            },
            [member](const Component& c, WriteContext& ctx) {
                return FieldCodec<V>::Write(static_cast<const C&>(static_cast<const T&>(c)).*member, ctx);
            }});
        return *this;
    }

    // The check of the designer numbers (see FieldChecker): `check(T&, FieldChecker&)`.
    template <class F>
    ComponentTypeBuilder& Check(F check) {
        _info->check = [check](Component& c, FieldChecker& f) { check(static_cast<T&>(c), f); };
        return *this;
    }

    // An operation with no argument or one argument that scene data can supply.
    template <class C>
    ComponentTypeBuilder& Operation(std::string name, void (C::*method)()) {
        _info->operations.push_back(OperationInfo{std::move(name), false, [method](Component& c, const Json&) {
                                                      (static_cast<C&>(static_cast<T&>(c)).*method)();
                                                      return true;
                                                  },
                                                  {}});
        return *this;
    }
    template <class C>
    ComponentTypeBuilder& Operation(std::string name, void (C::*method)(SceneObject*)) {
        OperationInfo op{std::move(name), true, [](Component&, const Json&) { return false; }, {}};
        op.invokeWithObject = [method](Component& c, SceneObject* o) { (static_cast<C&>(static_cast<T&>(c)).*method)(o); };
        _info->operations.push_back(std::move(op));
        return *this;
    }
    template <class C, class A>
    ComponentTypeBuilder& Operation(std::string name, void (C::*method)(A)) {
        using V = std::remove_cvref_t<A>;
        _info->operations.push_back(OperationInfo{std::move(name), true, [method](Component& c, const Json& j) {
                                                      V value{};
                                                      NullReadContext ctx;
                                                      if (!FieldCodec<V>::Read(j, value, ctx)) return false;
                                                      (static_cast<C&>(static_cast<T&>(c)).*method)(value);
                                                      return true;
                                                  },
                                                  {}});
        return *this;
    }

private:
    struct NullReadContext : ReadContext {
        void Problem(const std::string&) override {}
        void DeferRef(const std::string&, std::function<void(SceneObject*)>) override {}
    };
    ComponentTypeInfo* _info;
};

template <class T>
ComponentTypeBuilder<T> ComponentRegistry::Add(std::string name) {
    ComponentTypeInfo& info = Insert(std::move(name), typeid(T));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    info.findOn = [](SceneObject& o) -> Component* { return o.GetComponent<T>(); };
    return ComponentTypeBuilder<T>(info);
}

}  // namespace engine::data
