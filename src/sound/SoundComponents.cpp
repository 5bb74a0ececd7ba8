/*
 * Hands registration over to the Describe of each sound component.
 */
#include "sound/SoundComponents.h"

#include "sound/SoundEffects.h"
#include "sound/SoundToggle.h"

namespace game {

void RegisterSoundComponents() {
    SoundEffects::Describe();
    SoundToggle::Describe();
}

}  // namespace game
