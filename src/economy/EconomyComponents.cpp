/*
 * Enters the economy components in the component registry. Four of them describe themselves;
 * Debugger has no Describe of its own, so its name and operations are bound here by the strings
 * scene data uses.
 */
#include "economy/EconomyComponents.h"

#include "economy/Debugger.h"
#include "economy/GameStatistics.h"
#include "economy/ScoreManager.h"
#include "economy/StoreConfigManager.h"
#include "engine/data/ComponentRegistry.h"

namespace game {

void RegisterEconomyComponents() {
    StoreConfigManager::Describe();
    GameStatistics::Describe();
    StatisticsEventListener::Describe();
    ScoreManager::Describe();
    engine::data::ComponentRegistry::Get()
        .Add<Debugger>("Debugger")
        .Operation("Add3Keys", &Debugger::Add3Keys)
        .Operation("AddCoins", &Debugger::AddCoins)
        .Operation("Clear", &Debugger::Clear);
}

}  // namespace game
