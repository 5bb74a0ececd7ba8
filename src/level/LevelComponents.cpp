#include "level/LevelComponents.h"

#include "level/Level.h"

namespace game {

void RegisterLevelComponents() { Level::Describe(); }

}  // namespace game
