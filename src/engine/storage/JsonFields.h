#pragma once
// JsonFields: strict reading and compact writing of the small JSON records the game saves.
//
// Reading applies a file on top of a record that holds its defaults: a key that is absent
// leaves its field alone, a key nobody knows is ignored, and a key whose value has the wrong
// type (a string for an int, 2.5 or 1e10 for a 32-bit int, null for a list) makes the whole
// file unreadable, reported with a reason. A record is either read whole or not at all.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class JsonFields {
public:
    JsonFields() = delete;

    // `text` as a JSON object; false with a reason for empty text, bad JSON or another type.
    static bool ParseObject(const std::string& text, nlohmann::json& out, std::string& why);

    // A JSON integer that fits in 32 bits.
    static bool AsInt(const nlohmann::json& value, int& out);

    // Each reads `object[key]` into `value` when the key is present.
    static bool ReadInt(const nlohmann::json& object, std::string_view key, int& value, std::string& why);
    static bool ReadBool(const nlohmann::json& object, std::string_view key, bool& value, std::string& why);
    static bool ReadString(const nlohmann::json& object, std::string_view key, std::string& value,
                           std::string& why);
    // An array of integers; replaces the list.
    static bool ReadIntList(const nlohmann::json& object, std::string_view key, std::vector<int>& value,
                            std::string& why);
    // An array of strings; adds its members to the set (the set's own members stay).
    static bool AddStringSet(const nlohmann::json& object, std::string_view key, std::set<std::string>& value,
                             std::string& why);

    // One line, no spaces, members in the record's order. Bytes that are not UTF-8 (a name
    // from damaged content) become U+FFFD instead of failing the save.
    static std::string Dump(const nlohmann::ordered_json& value);
};

}  // namespace engine
