#pragma once
namespace game {
// Registers the components of level content (the level, its tags and containers) for scene data.
void RegisterLevelComponents();
}  // namespace game
