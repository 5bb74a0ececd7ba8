/*
 * Runs the Describe step of both component classes and keeps no state itself.
 */
#include "progression/ProgressionComponents.h"

#include "progression/AddressableManager.h"
#include "progression/LevelManager.h"

namespace game {

void RegisterProgressionComponents() {
    AddressableManager::Describe();
    LevelManager::Describe();
}

}  // namespace game
