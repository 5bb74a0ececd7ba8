#include "engine/ContentNames.h"

namespace engine {

namespace {
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

bool IsSafeContentName(std::string_view name) {
    if (name.empty() || name == ".") return false;
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    if (name.find("..") != std::string_view::npos) return false;
    // "C:level" is relative to the current folder of drive C on Windows: as good as absolute.
    if (name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':') return false;
    return true;
}

}  // namespace engine
