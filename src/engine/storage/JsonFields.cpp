/*
 * Turns JSON text into typed values and back. A document goes through ParseObject first; the
 * readers then look up one key each and report an absent key as success, with the caller's value
 * untouched. A value of the wrong type fails with a reason that names the key, and integers, alone
 * or in a list, pass the same range check.
 */
#include "engine/storage/JsonFields.h"

#include <cstdint>
#include <limits>

namespace engine {

namespace {

// On anything but an object, find returns end, so a key would look absent rather than wrong;
// ParseObject rules that out beforehand.
const nlohmann::json* Find(const nlohmann::json& object, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Returns false in every case, so a reader can set the reason and fail in one statement.
bool WrongType(std::string_view key, const char* expected, std::string& why) {
    why = "\"" + std::string(key) + "\" is not " + expected;
    return false;
}

}  // namespace

bool JsonFields::ParseObject(const std::string& text, nlohmann::json& out, std::string& why) {
    if (text.empty()) {
        why = "empty file";
        return false;
    }
    out = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (out.is_discarded()) {
        why = "not valid JSON";
        return false;
    }
    if (!out.is_object()) {
        why = "not a JSON object";
        return false;
    }
    return true;
}

bool JsonFields::AsInt(const nlohmann::json& value, int& out) {
    // The unsigned case comes first because is_number_integer is true for unsigned values too:
    // 18446744073709551615 read as int64_t would become -1 and pass the range check below.
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

bool JsonFields::ReadInt(const nlohmann::json& object, std::string_view key, int& value, std::string& why) {
    const nlohmann::json* v = Find(object, key);
    if (!v) return true;
    if (!AsInt(*v, value)) return WrongType(key, "a 32-bit integer", why);
    return true;
}

bool JsonFields::ReadBool(const nlohmann::json& object, std::string_view key, bool& value, std::string& why) {
    const nlohmann::json* v = Find(object, key);
    if (!v) return true;
    if (!v->is_boolean()) return WrongType(key, "a boolean", why);
    value = v->get<bool>();
    return true;
}

bool JsonFields::ReadString(const nlohmann::json& object, std::string_view key, std::string& value,
                            std::string& why) {
    const nlohmann::json* v = Find(object, key);
    if (!v) return true;
    if (!v->is_string()) return WrongType(key, "a string", why);
    value = v->get<std::string>();
    return true;
}

bool JsonFields::ReadIntList(const nlohmann::json& object, std::string_view key, std::vector<int>& value,
                             std::string& why) {
    const nlohmann::json* v = Find(object, key);
    if (!v) return true;
    if (!v->is_array()) return WrongType(key, "an array of integers", why);
    // Filled aside and moved in at the end, so a bad item, as in [1, "x"], leaves the caller's
    // list as it was.
    std::vector<int> list;
    list.reserve(v->size());
    for (const nlohmann::json& item : *v) {
        int n = 0;
        if (!AsInt(item, n)) return WrongType(key, "an array of 32-bit integers", why);
        list.push_back(n);
    }
    value = std::move(list);
    return true;
}

bool JsonFields::AddStringSet(const nlohmann::json& object, std::string_view key,
                              std::set<std::string>& value, std::string& why) {
    const nlohmann::json* v = Find(object, key);
    if (!v) return true;
    if (!v->is_array()) return WrongType(key, "an array of strings", why);
    // Every item is checked before the first insert: ["a", 2] adds nothing, not even "a".
    for (const nlohmann::json& item : *v)
        if (!item.is_string()) return WrongType(key, "an array of strings", why);
    for (const nlohmann::json& item : *v) value.insert(item.get<std::string>());
    return true;
}

std::string JsonFields::Dump(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
