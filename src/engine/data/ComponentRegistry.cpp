/*
 * Holds the table of component types that scene data may name and turns the event bindings in that
 * data into calls on live components. Insert fills the table at start-up, and the Find methods
 * serve readers afterwards. ResolveBinding checks names and argument shape at once but leaves
 * object lookups to ReadContext, then hands component, operation and argument to its callback;
 * InvokeBound makes the call when the event fires. Bindings keep raw OperationInfo pointers, so a
 * type's operations must all be registered before a binding to it is read.
 */
#include "engine/data/ComponentRegistry.h"

#include <typeinfo>

#include <fmt/format.h>

#include "engine/Log.h"

namespace engine::data {

const FieldInfo* ComponentTypeInfo::FindField(std::string_view field) const {
    for (auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

// Searches from the front, so the first of two operations with one name wins. The pointer goes
// into the vector itself and is lost when another operation is added or the type is registered
// anew.
const OperationInfo* ComponentTypeInfo::FindOperation(std::string_view op) const {
    for (auto& o : operations)
        if (o.name == op) return &o;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

ComponentTypeInfo& ComponentRegistry::Insert(std::string name, std::type_index type) {
    // Registering again (a second start-up in one process, as tests do) starts the type afresh.
    if (auto it = _byName.find(name); it != _byName.end()) {
        // The existing object is reused, so ComponentTypeInfo pointers handed out earlier stay
        // valid, while pointers to its old fields and operations do not.
        ComponentTypeInfo& info = *it->second;
        info.fields.clear();
        info.operations.clear();
        info.check = nullptr;
        info.type = type;
        _byType[type] = &info;
        return info;
    }
    auto info = std::make_unique<ComponentTypeInfo>();
    info->name = name;
    info->type = type;
    ComponentTypeInfo* raw = info.get();
    _types.push_back(std::move(info));
    _byName[name] = raw;
    _byType[type] = raw;
    return *raw;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

const ComponentTypeInfo* ComponentRegistry::TypeOf(const Component& component) const {
    // typeid on the reference gives the class of the live object, so an unregistered class derived
    // from a registered one yields nullptr.
    return Find(std::type_index(typeid(component)));
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& t : _types) out.push_back(t->name);
    return out;
}

void FieldChecker::Report(std::string_view field, std::string_view what) {
    _ctx.Problem(fmt::format("field '{}' of {} {}", field, _type, what));
}

void FieldChecker::AtLeast(std::string_view field, int& value, int least, int fallback) {
    if (value >= least) return;
    // Reported before the assignment so that the message quotes the value from the file: puckCount
    // 0 with least 1 and fallback 3 reads "is 0, less than 1; 3 is used".
    Report(field, fmt::format("is {}, less than {}; {} is used", value, least, fallback));
    value = fallback;
}

void FieldChecker::AtLeast(std::string_view field, float& value, float least, float fallback) {
    if (value >= least) return;  // false for NaN as well
    Report(field, fmt::format("is {}, less than {}; {} is used", value, least, fallback));
    value = fallback;
}

void FieldChecker::Above(std::string_view field, float& value, float bound, float fallback) {
    // The bound itself fails: with bound 0 a value of 0 is replaced, where AtLeast with least 0
    // would keep it.
    if (value > bound) return;
    Report(field, fmt::format("is {}, not more than {}; {} is used", value, bound, fallback));
    value = fallback;
}

void CheckFields(const ComponentTypeInfo& type, Component& component, ReadContext& ctx) {
    if (!type.check) return;
    FieldChecker checker(ctx, type.name);
    type.check(component, checker);
}

Json ToArgument() { return nullptr; }

void ReportBadArgument(const OperationInfo& op) {
    spdlog::warn("operation '{}' was called with an argument it cannot take", op.name);
}

void ResolveBinding(const Json& b, ReadContext& ctx,
                    std::function<void(Ref<Component>, const OperationInfo*, Json argument, Binding)> done) {
    // Each contains comes before its lookup because operator[] on a const Json must not be given a
    // missing key. A bad binding ends here without calling done, so the event simply lacks it.
    if (!b.is_object() || !b.contains("target") || !b["target"].is_string() || !b.contains("component") ||
        !b["component"].is_string() || !b.contains("operation") || !b["operation"].is_string()) {
        ctx.Problem("a binding needs \"target\", \"component\" and \"operation\" strings");
        return;
    }
    std::string typeName = b["component"].get<std::string>();
    std::string opName = b["operation"].get<std::string>();
    const ComponentTypeInfo* type = ComponentRegistry::Get().Find(typeName);
    if (!type) {
        ctx.Problem("binding names unknown component '" + typeName + "'");
        return;
    }
    const OperationInfo* op = type->FindOperation(opName);
    if (!op) {
        ctx.Problem("binding names unknown operation '" + typeName + "." + opName + "'");
        return;
    }
    Json argument = b.contains("argument") ? b["argument"] : Json(nullptr);
    std::string targetId = b["target"].get<std::string>();
    if (op->invokeWithObject && argument.is_null()) {
        // No argument: the operation takes the object the event carries (see InvokeBound).
        ctx.DeferRef(targetId, [type, op, typeName, opName, targetId, &ctx, done](SceneObject* target) {
            if (!target) return;
            Component* c = type->findOn(*target);
            if (!c) {
                ctx.Problem("binding target '" + targetId + "' has no " + typeName);
                return;
            }
            // The empty last Ref marks that no object was bound; the DesignerEvent codec reads it
            // to pass the event's own object.
            done(Ref<Component>(c), op, Json(nullptr), Binding{Ref<Object>(target), typeName, opName, std::string(), Ref<Object>()});
        });
        return;
    }
    if (op->invokeWithObject) {
        // The argument is an object of the file, found once the whole file is read.
        if (!argument.is_object() || !argument.contains("ref") || !argument["ref"].is_string()) {
            ctx.Problem("binding '" + typeName + "." + opName + "' needs an object as its argument: {\"ref\": \"<id>\"}");
            return;
        }
        std::string argumentId = argument["ref"].get<std::string>();
        ctx.DeferRef(targetId, [type, op, typeName, opName, targetId, argumentId, &ctx, done](SceneObject* target) {
            if (!target) return;
            Component* c = type->findOn(*target);
            if (!c) {
                ctx.Problem("binding target '" + targetId + "' has no " + typeName);
                return;
            }
            Ref<Component> component(c);
            // This deferral is made from inside the callback of the first one, so the ReadContext
            // must accept new entries while it resolves.
            ctx.DeferRef(argumentId, [component, op, typeName, opName, target, done](SceneObject* object) {
                if (!object) return;
                Binding info{Ref<Object>(target), typeName, opName, std::string(), Ref<Object>()};
                info.argumentObject = Ref<Object>(object);
                done(component, op, Json(nullptr), std::move(info));
            });
        });
        return;
    }
    ctx.DeferRef(targetId, [type, op, argument, typeName, opName, targetId, &ctx, done](SceneObject* target) {
        if (!target) return;
        Component* c = type->findOn(*target);
        if (!c) {
            ctx.Problem("binding target '" + targetId + "' has no " + typeName);
            return;
        }
        // The argument is kept as JSON text for writing the binding back: 2 becomes "2", and null
        // becomes the empty string, which the codec writes as no argument.
        Binding info{Ref<Object>(target), typeName, opName, argument.is_null() ? std::string() : argument.dump(), Ref<Object>()};
        done(Ref<Component>(c), op, argument, std::move(info));
    });
}

bool InvokeBound(Component& target, const OperationInfo& op, const Json& fixed, const Binding& info, bool useFixed,
                 const Json& own, SceneObject* ownObject, bool passesOwnObject) {
    if (op.invokeWithObject && passesOwnObject) {
        op.invokeWithObject(target, ownObject);
        return true;
    }
    if (op.invokeWithObject) {
        Object* o = info.argumentObject.Get();
        // The object is gone (destroyed since the scene loaded): nothing to pass, nothing to do.
        if (!o) return true;
        op.invokeWithObject(target, static_cast<SceneObject*>(o));
        return true;
    }
    // With a fixed 5 and an event passing 2, the operation gets 5; with no fixed argument it gets
    // 2. An event without arguments always uses fixed, so an int operation bound without one gets
    // null and returns false.
    return op.invoke(target, useFixed ? fixed : own);
}

}  // namespace engine::data
