#pragma once
namespace game {
// Registers the components of level content (the level, its tags and containers, the obstacles,
// the health bars and the boss) for scene data.
void RegisterLevelComponents();
}  // namespace game
