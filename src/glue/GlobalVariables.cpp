/*
 * Passes the game's writes, checks and clears on to the trees' global store.
 */
#include "glue/GlobalVariables.h"

namespace game {

void GlobalVariables::Set(std::string_view name, Value value) {
    // Unpacks the variant, so the store receives the plain type.
    std::visit([name](auto&& v) { engine::bt::Globals().Set(name, std::forward<decltype(v)>(v)); }, std::move(value));
}

bool GlobalVariables::Has(std::string_view name) { return engine::bt::Globals().Has(name); }

void GlobalVariables::Clear() { engine::bt::Globals().Clear(); }

}  // namespace game
