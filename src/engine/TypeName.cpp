/*
 * Turns compiler symbols into readable names and hands out class numbers from a mutex-guarded
 * table.
 */
#include "engine/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {

std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    // A symbol that does not demangle is returned as it came.
    return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

TypeId TypeIdOf(const std::type_info& info) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, TypeId> ids;
    std::lock_guard lock(mutex);
    // The size is read before the insert, so the first class gets 0; a known class keeps its
    // number.
    return ids.emplace(info, static_cast<TypeId>(ids.size())).first->second;
}

}  // namespace engine
