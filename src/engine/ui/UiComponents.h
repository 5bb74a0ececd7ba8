#pragma once
namespace engine::ui {

// Registers the user-interface components for scene data.
void RegisterUiComponents();

}  // namespace engine::ui
