#pragma once
namespace game {
// Registers the emotions' components (the controller and the bubble's follower) so scene data
// can name them.
void RegisterEmotionComponents();
}  // namespace game
