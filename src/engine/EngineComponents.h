#pragma once
namespace engine {
// Registers every component the engine provides, so scene data can name them. Call once at
// start-up (and in tests that read scene data) before any scene is read.
void RegisterEngineComponents();
}  // namespace engine
