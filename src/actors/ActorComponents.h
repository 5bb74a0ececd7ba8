#pragma once
namespace game {
// Registers the components of the puck, the players and the field devices for scene data.
void RegisterActorComponents();
}  // namespace game
