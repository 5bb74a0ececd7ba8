#pragma once
// Reading the catalogue's packaged lists from JSON. A key that is left out keeps the record's
// default, so a list written before a field existed still reads; a value of the wrong type, or
// a record that is not a JSON object, throws (nlohmann::json::exception or std::invalid_argument)
// and the list as a whole is unreadable.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

template <class T>
void ReadKey(const nlohmann::json& record, const char* key, T& out) {
    if (!record.is_object())
        throw std::invalid_argument(std::string("a record must be a JSON object, not ") + record.type_name());
    auto it = record.find(key);
    if (it != record.end()) it->get_to(out);
}

// -1, 0 or 1 as `a` sorts before, with or after `b`, byte by byte (std::string's order).
inline int CompareOrdinal(std::string_view a, std::string_view b) {
    int c = a.compare(b);
    return (c > 0) - (c < 0);
}

template <class T>
int CompareValues(const T& a, const T& b) {
    return (b < a) - (a < b);
}

}  // namespace game
