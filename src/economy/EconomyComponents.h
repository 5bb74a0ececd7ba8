#pragma once
namespace game {
// Registers the components of saved state and the store so scene data can name them.
void RegisterEconomyComponents();
}  // namespace game
