#pragma once
// Bootstrapper: the one component of the first scene ("Boot"). It shows the advertising banner,
// waits for the frame at which the publisher SDK reports itself initialised (from then on the
// remote configuration is there for the managers to read), then loads the game scene once,
// makes it the active scene and lets the first scene go. The game scene is named ("Game")
// rather than numbered: our content has no build list.
#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {
class SceneLoad;
}

namespace game {

class Bootstrapper : public engine::Component {
public:
    static constexpr const char* GAME_SCENE_NAME = "Game";
    static constexpr const char* BOOT_SCENE_NAME = "Boot";

    std::string gameScene = GAME_SCENE_NAME;

    bool IsLoading() const { return _isLoading; }
    // True once the game scene has loaded and is the active scene.
    bool IsDone() const { return _done; }

    static void Describe();

protected:
    void Start() override;
    void Update() override;

private:
    bool _isLoading = false;
    bool _done = false;
    std::shared_ptr<engine::SceneLoad> _load;
};

}  // namespace game
