/*
 * Puts the Describe calls of the crowd's scene components behind one function for start-up code.
 */
#include "crowd/CrowdComponentsRegistration.h"

#include "crowd/CrowdColorSchemeManager.h"
#include "crowd/CrowdController.h"
#include "crowd/Tribuna.h"

namespace game {

void RegisterCrowdComponents() {
    CrowdController::Describe();
    CrowdColorSchemeManager::Describe();
    Tribuna::Describe();
}

}  // namespace game
