/*
 * Names the variable types and keeps the variables of behaviour trees. VariableStore looks values
 * up by name, and Set replaces the whole variant, so a variable can change type. Globals hands out
 * one store shared by all trees, which the session state member empties on reset.
 */
#include "engine/bt/Variables.h"

#include "engine/SessionState.h"

#include <array>

namespace engine::bt {

namespace {
// Must follow the order of VariableType, since both conversions use the position: index 4 is
// "vector2" and Vector2. The assertion below compares only the counts, not the order.
constexpr std::array<const char*, 8> TYPE_NAMES{"bool", "int", "float", "string", "vector2", "vector3", "color", "object"};
static_assert(std::variant_size_v<VariableValue> == TYPE_NAMES.size());
}  // namespace

const char* ToString(VariableType type) {
    auto i = static_cast<std::size_t>(type);
    return i < TYPE_NAMES.size() ? TYPE_NAMES[i] : "?";
}

bool ParseVariableType(std::string_view name, VariableType& out) {
    for (std::size_t i = 0; i < TYPE_NAMES.size(); ++i)
        if (name == TYPE_NAMES[i]) {
            out = static_cast<VariableType>(i);
            return true;
        }
    return false;
}

const VariableValue* VariableStore::Find(std::string_view name) const {
    auto it = _values.find(name);
    return it == _values.end() ? nullptr : &it->second;
}

void VariableStore::Set(std::string_view name, VariableValue value) {
    auto it = _values.find(name);
    if (it == _values.end())
        _values.emplace(std::string(name), std::move(value));
    else
        it->second = std::move(value);
}

namespace {
VariableStore g_globals;
// The trees' global variables are per session: a new session's trees start without them.
const SessionState::Member globalStatics("BehaviourTreeGlobals", SessionState::Stage::Engine,
                                         [] { g_globals.Clear(); });
}  // namespace

VariableStore& Globals() { return g_globals; }

}  // namespace engine::bt
