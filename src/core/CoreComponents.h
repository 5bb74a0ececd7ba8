#pragma once
namespace game {
// Registers the core components (the state listeners) so scene data can name them.
void RegisterCoreComponents();
}  // namespace game
