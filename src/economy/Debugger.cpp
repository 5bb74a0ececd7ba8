/*
 * Forwards each debug button to StatisticsManager, which does the actual change.
 */
#include "economy/Debugger.h"

#include "economy/StatisticsManager.h"

namespace game {

void Debugger::Add3Keys() { StatisticsManager::AddKey(3); }
void Debugger::AddCoins() { StatisticsManager::AddCoin(1000); }
void Debugger::Clear() { StatisticsManager::ClearAll(); }

}  // namespace game
