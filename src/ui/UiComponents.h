#pragma once

namespace game {

// Registers the panel framework's components for scene data.
void RegisterUiComponents();

}  // namespace game
