#pragma once
namespace game {
// Registers the components of the level catalogue, selection and loading so scene data can
// name them.
void RegisterProgressionComponents();
}  // namespace game
