#include "progression/ProgressionComponents.h"

#include "progression/AddressableManager.h"

namespace game {

void RegisterProgressionComponents() { AddressableManager::Describe(); }

}  // namespace game
