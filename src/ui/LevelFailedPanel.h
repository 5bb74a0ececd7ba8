#pragma once
// LevelFailedPanel: the level-failed screen. When it is shown it plays its show animation (the
// animator state "level_failed_show", when the screen has an animator with that state), shows
// one of its emoji, chosen at random, hiding the others, and says why the level was lost (the
// game's loss reason: "out of shots!", "disk fell under the ice!") in its reason text.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Text;
}

namespace game {

class LevelFailedPanel : public engine::Component {
public:
    static constexpr const char* SHOW_STATE = "level_failed_show";

    std::vector<engine::Ref<engine::SceneObject>> emoji;
    // The skip button (optional): a skip switches it off; every showing switches it on again, so
    // skipping stays on offer after the first one.
    engine::Ref<engine::SceneObject> skipButton;
    // Where the loss's reason is written (optional); left as it is when the game has none.
    engine::Ref<engine::ui::Text> reasonText;

    void BeginShow();
    // The emoji shown by the last BeginShow (nullptr before it, or without emoji).
    engine::SceneObject* ShownEmoji() const { return _shown.Get(); }

    static void Describe();

private:
    engine::Ref<engine::SceneObject> _shown;
};

}  // namespace game
