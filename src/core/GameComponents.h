#pragma once
namespace game {
// Registers everything of the game that content can name: the components of every game folder,
// the behaviour-tree task nodes and the timeline track kinds. The engine's own come first
// (engine::RegisterEngineComponents).
void RegisterGameComponents();
}  // namespace game
