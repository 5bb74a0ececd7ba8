#pragma once
namespace engine {
// Registers the visual components (mesh filters, renderers, animators, particles, world text)
// so scene data can name them.
void RegisterRenderComponents();
}  // namespace engine
