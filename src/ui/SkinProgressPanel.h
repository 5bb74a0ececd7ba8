#pragma once
// SkinProgressPanel: the skin-progress bar of the level-complete screen, in percent, and the view
// of the skin a full bar unlocks.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class Panel;

class SkinProgressPanel : public engine::Component {
public:
    engine::Ref<Panel> progressPanel;      // the bar with its percent text
    engine::Ref<Panel> unlockedSkinPanel;  // the skin a full bar unlocks
    engine::Ref<engine::ui::Image> unlockedSkin;
    engine::Ref<engine::ui::Image> progressFill;
    engine::Ref<engine::ui::Text> progressValueText;

    float Progress() const { return _progress; }
    // Clamped to [0, 1]; sets the fill and the text "N%" (N rounded, halves to even).
    void SetProgress(float value);
    // Linear from the current value to `endValue` over `duration`, a light vibration on every
    // update; then `onComplete` when given.
    void AnimateProgress(float endValue, float duration, std::function<void()> onComplete = {});
    // Shows the icon of the skin a full bar unlocks (a sprite path, the catalogue's `iconSprite`)
    // in `unlockedSkin`, in the icon's own colours; an empty path leaves the image plain.
    void SetUnlockedSkinIcon(const std::string& iconSprite);

    static void Describe();

private:
    float _progress = 0;
};

}  // namespace game
