#include "glue/GlobalVariables.h"

#include "engine/SessionState.h"

namespace game {

namespace {
const engine::SessionState::Member variableStatics("GlobalVariables", engine::SessionState::Stage::Game,
                                                   [] { GlobalVariables::Clear(); });
}  // namespace

std::map<std::string, GlobalVariables::Value, std::less<>>& GlobalVariables::Store() {
    static std::map<std::string, Value, std::less<>> store;
    return store;
}

void GlobalVariables::Set(std::string_view name, Value value) {
    auto it = Store().find(name);
    if (it == Store().end())
        Store().emplace(std::string(name), std::move(value));
    else
        it->second = std::move(value);
}

bool GlobalVariables::Has(std::string_view name) { return Store().find(name) != Store().end(); }

void GlobalVariables::Clear() { Store().clear(); }

}  // namespace game
