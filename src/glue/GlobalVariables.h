#pragma once
// GlobalVariables: the game's view of the behaviour trees' global variables ("TimerValue",
// "GiftAvailable", "CupCount", see BehaviorValueNames). The game writes them; the trees read
// them through {"global": "<name>"} fields. The values live in the tree runtime's global store;
// a game session empties it when it starts. Main thread only.
#include <string_view>
#include <string>
#include <variant>

#include "engine/bt/Variables.h"

namespace game {

class GlobalVariables {
public:
    using Value = std::variant<bool, int, float, std::string>;

    static void Set(std::string_view name, Value value);
    static bool Has(std::string_view name);
    // The value as T, or `fallback` when it is missing or of another type.
    template <class T>
    static T Get(std::string_view name, T fallback = {}) {
        return engine::bt::Globals().Get<T>(name, std::move(fallback));
    }
    static void Clear();
};

}  // namespace game
