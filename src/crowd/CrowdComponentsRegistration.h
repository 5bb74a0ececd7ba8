#pragma once
namespace game {
// The crowd's scene components, for the scene data.
void RegisterCrowdComponents();
}  // namespace game
