#pragma once
// Readable C++ type names for messages ("game::GameLogic" rather than a mangled symbol).
#include <string>
#include <typeinfo>

namespace engine {

std::string Demangle(const char* mangled);

template <class T>
std::string TypeName() {
    return Demangle(typeid(T).name());
}

inline std::string TypeNameOf(const std::type_info& info) { return Demangle(info.name()); }

}  // namespace engine
