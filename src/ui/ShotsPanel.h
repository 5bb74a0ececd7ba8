#pragma once
// ShotsPanel: the throws left as a panel that comes up with the first throw of a level. Its
// slider and "left/maximum" text follow each throw; when the level is lost it stays up, drops
// down the screen and grows, so the player sees that the throws ran out; a won level puts it
// away. Either way it leaves when the next stage comes (the camera's glide to it begins): the
// old stage's count is not carried over the rink, and the panel comes back with the new
// stage's count at its first throw. It is shown only where throws are counted: not in coin levels, not when the remote
// configuration turns the throw limit off, and not in a level whose limit is 0 or less (such a
// level has no limit at all, so there is nothing to count down).
//
// The panel hides itself in Start rather than in Awake: hiding deactivates its object, and an
// object deactivated while its scene is still being created would keep the Awake of the
// components below it (a bar inside the panel, say) waiting, deaf to the level's events.
//
// The slider and the text are optional: a layout may put another display of the count inside
// the panel (the game scene puts its ShotsBar there) and let the panel only come, go and drop.
#include <string>

#include "core/GameStates.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/data/FieldCodec.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "util/TweenParams.h"

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class Panel;

class ShotsPanel : public engine::Component {
public:
    static constexpr float SLIDER_DURATION = 0.2f;
    static constexpr float GAME_OVER_Y = -500;
    static constexpr float GAME_OVER_SCALE = 1.2f;

    // The share of throws left, 0 to 1, as the fill of an image (the interface's slider).
    engine::Ref<engine::ui::Image> shotsSlider;
    engine::Ref<engine::ui::Text> shotsText;
    // How the panel drops and grows when the level is lost.
    TweenParams gameOverParams;

    // Shows the count after `current` throws of the level's maximum.
    void SetValues(int current);
    int MaxThrows() const { return _maxThrows; }
    // A level limits its throws only with a limit above 0; 0 or less is "no limit".
    static bool HasThrowLimit(int maxThrows) { return maxThrows > 0; }
    // The id of the slider's tween and of the drop's tweens.
    std::string TweenId() const;

    static void Describe();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnLevelReady(LevelType type);
    void OnFirstThrow();
    void OnLevelEnd(LevelEndType type);
    void OnDiskThrow(int throws);
    void OnLoadEnd();
    Panel* OwnPanel();

    int _maxThrows = 0;
    engine::Ref<Panel> _panel;
    engine::Ref<engine::ui::RectTransform> _rectTransform;
};

}  // namespace game
