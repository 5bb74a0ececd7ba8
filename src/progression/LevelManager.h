#pragma once
// LevelManager: loads the level stages one scene per level on top of the game scene, joins each
// new stage onto the far end of the current one, creates its puck, dresses its players, and
// unloads the stages left behind.
namespace game {

class LevelManager {
public:
    // Coins of the stage being set up: written by the stage's coin container as its objects
    // come to life, copied into the level when the stage is activated. A stage without a
    // container inherits the last value.
    static inline int CoinCount = 0;
};

}  // namespace game
