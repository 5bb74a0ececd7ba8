#pragma once
// Variables of behaviour trees. A tree has its own shared variables (declared in its file, one
// store per running tree) and all trees see one store of global variables, which the game writes
// ("TimerValue", "GiftAvailable" ...). A task's field of type Shared<T> holds either its own
// value or a binding to a variable of either store; reading a bound field reads the variable,
// writing it writes the variable, so tasks pass values to each other and to the game.
//
// A variable holds one of: bool, int, float, string, 2-vector, 3-vector, colour, or a reference
// to an engine object (a scene object or a component). Reading a bound field whose variable is
// missing or holds another type gives the field's own value: a global the game has not written
// yet reads as the field's default. Main thread only.
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/SceneObject.h"

namespace engine::bt {

using VariableValue = std::variant<bool, int, float, std::string, Vec2, Vec3, Color, Ref<Object>>;

// The variant's alternatives in order, as tree files name them.
enum class VariableType { Bool = 0, Int, Float, String, Vector2, Vector3, Color, Object };
const char* ToString(VariableType type);
// "bool", "int", ... back to the type; false for a name that is no type.
bool ParseVariableType(std::string_view name, VariableType& out);

class VariableStore {
public:
    const VariableValue* Find(std::string_view name) const;
    // Adds the variable or replaces its value (and type).
    void Set(std::string_view name, VariableValue value);
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    void Clear() { _values.clear(); }
    std::size_t Size() const { return _values.size(); }

    template <class T>
    T Get(std::string_view name, T fallback = {}) const {
        if (const VariableValue* v = Find(name))
            if (const T* t = std::get_if<T>(v)) return *t;
        return fallback;
    }

private:
    std::map<std::string, VariableValue, std::less<>> _values;
};

// The global variables, one store for the whole game session: it is emptied when a session
// starts afresh.
VariableStore& Globals();

// How a field type is kept in a variable: most types as themselves, references to any engine
// type as a reference to an object (a scene object named where a component is wanted stands for
// the first component of that type on it).
template <class T>
struct VariableSlot {
    using Stored = T;
    static T From(const Stored& s) { return s; }
    static Stored To(const T& v) { return v; }
};
template <class U>
struct VariableSlot<Ref<U>> {
    using Stored = Ref<Object>;
    static Ref<U> From(const Stored& s) {
        Object* o = s.Get();
        if (auto* u = dynamic_cast<U*>(o)) return Ref<U>(u);
        if constexpr (!std::is_same_v<U, SceneObject>)
            if (auto* so = dynamic_cast<SceneObject*>(o)) return Ref<U>(so->template GetComponent<U>());
        return {};
    }
    static Stored To(const Ref<U>& v) { return Ref<Object>(v.Get()); }
};

template <class S, std::size_t I = 0>
constexpr std::size_t AlternativeIndex() {
    if constexpr (std::is_same_v<S, std::variant_alternative_t<I, VariableValue>>)
        return I;
    else
        return AlternativeIndex<S, I + 1>();
}

// The variable type a field of type T binds to.
template <class T>
constexpr VariableType VariableTypeOf() {
    return static_cast<VariableType>(AlternativeIndex<typename VariableSlot<T>::Stored>());
}

template <class T>
class Shared {
public:
    Shared() = default;
    Shared(T value) : _value(std::move(value)) {}

    // The bound variable's value, or the field's own value when unbound (or the variable is
    // missing or of another type).
    T Get() const {
        if (_store)
            if (const VariableValue* v = _store->Find(_name))
                if (auto* s = std::get_if<typename VariableSlot<T>::Stored>(v)) return VariableSlot<T>::From(*s);
        return _value;
    }
    // Writes the bound variable (creating it if missing), or the field's own value.
    void Set(const T& value) {
        if (_store)
            _store->Set(_name, VariableSlot<T>::To(value));
        else
            _value = value;
    }

    void Bind(VariableStore* store, std::string name) {
        _store = store;
        _name = std::move(name);
    }
    bool IsBound() const { return _store != nullptr; }
    const std::string& VariableName() const { return _name; }
    // The field's own value, as the tree file sets it.
    T& OwnValue() { return _value; }

private:
    T _value{};
    VariableStore* _store = nullptr;
    std::string _name;
};

}  // namespace engine::bt
