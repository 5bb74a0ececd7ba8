/*
 * Gathers the registration of all game content behind one call, which runs each folder's own
 * register function in turn, from the core components to the crowd. A folder's new component
 * belongs in that folder's function, not here.
 */
#include "core/GameComponents.h"

#include "actors/ActorComponents.h"
#include "core/CoreComponents.h"
#include "crowd/EmotionComponents.h"
#include "crowd/CrowdComponentsRegistration.h"
#include "economy/EconomyComponents.h"
#include "glue/CanvasGroupTrack.h"
#include "glue/GlueTasks.h"
#include "level/LevelComponents.h"
#include "progression/ProgressionComponents.h"
#include "sound/SoundComponents.h"
#include "ui/UiComponents.h"

namespace game {

void RegisterGameComponents() {
    RegisterCoreComponents();
    RegisterActorComponents();
    RegisterLevelComponents();
    RegisterProgressionComponents();
    RegisterEconomyComponents();
    RegisterUiComponents();
    RegisterTimelineTracks();
    RegisterGlueTasks();
    RegisterSoundComponents();
    RegisterEmotionComponents();
    RegisterCrowdComponents();
}

}  // namespace game
