#pragma once
// GlobalVariables: the shared variables of the designers' behaviour trees ("TimerValue",
// "GiftAvailable", "CupCount"). The game writes them; the trees read them. Main thread only.
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace game {

class GlobalVariables {
public:
    using Value = std::variant<bool, int, float, std::string>;

    static void Set(std::string_view name, Value value);
    static bool Has(std::string_view name);
    // The value as T, or `fallback` when it is missing or of another type.
    template <class T>
    static T Get(std::string_view name, T fallback = {}) {
        auto it = Store().find(name);
        if (it == Store().end()) return fallback;
        if (auto* v = std::get_if<T>(&it->second)) return *v;
        return fallback;
    }
    static void Clear();

private:
    static std::map<std::string, Value, std::less<>>& Store();
};

}  // namespace game
