#pragma once
// Readable C++ type names for messages ("game::GameLogic" rather than a mangled symbol), and
// small numbers for classes, for the look-ups that must not compare names.
#include <cstdint>
#include <string>
#include <typeinfo>

namespace engine {

std::string Demangle(const char* mangled);

template <class T>
std::string TypeName() {
    return Demangle(typeid(T).name());
}

inline std::string TypeNameOf(const std::type_info& info) { return Demangle(info.name()); }

// A class's number: given the first time the class is asked about, counting up from 0, and the
// same for the rest of the run. Safe from any thread.
using TypeId = std::uint32_t;
TypeId TypeIdOf(const std::type_info& info);

template <class T>
TypeId TypeIdOf() {
    static const TypeId id = TypeIdOf(typeid(T));
    return id;
}

}  // namespace engine
