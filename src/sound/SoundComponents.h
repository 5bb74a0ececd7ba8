#pragma once

namespace game {

// Registers the sound's components for scene data: the game scene's hooks and the settings'
// sound switch.
void RegisterSoundComponents();

}  // namespace game
