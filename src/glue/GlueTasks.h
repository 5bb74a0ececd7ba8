#pragma once

namespace game {

// Registers the game's behaviour-tree tasks (event actions and conditions, panels, texts,
// graphics and rectangles, the screens' flow) for tree files.
void RegisterGlueTasks();

}  // namespace game
