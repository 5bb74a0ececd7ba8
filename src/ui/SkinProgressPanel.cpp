/*
 * Shows one progress value as a fill and a percentage, and can run it up over time. Direct and
 * animated changes both go through SetProgress, which keeps _progress, the fill and the text in
 * agreement.
 */
#include "ui/SkinProgressPanel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "core/Haptics.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "ui/Panel.h"

namespace game {

void SkinProgressPanel::SetProgress(float value) {
    // An animation towards a value above 1 therefore stops showing any rise at 100%.
    _progress = std::clamp(value, 0.0f, 1.0f);
    if (engine::ui::Image* fill = progressFill.Get()) fill->fillAmount = _progress;
    if (engine::ui::Text* text = progressValueText.Get()) {
        // Single precision, and the default rounding mode rounds halves to the even number.
        float percent = std::nearbyint(_progress * 100.0f);
        // Already a whole number, so the cast loses nothing: 0.125 gives 12.5 and shows "12%",
        // 0.375 gives 37.5 and shows "38%".
        text->text = fmt::format("{0}%", static_cast<int>(percent));
    }
}

void SkinProgressPanel::AnimateProgress(float endValue, float duration, std::function<void()> onComplete) {
    // The callbacks use `this` directly, so the tween must not outlive the panel; SetLink ties it
    // to this component.
    engine::Tweens::To([this] { return _progress; }, [this](float v) { SetProgress(v); }, endValue, duration)
        .SetEase(engine::Ease::Linear)
        .SetLink(*this)
        .OnUpdate([] { Haptics::LightImpact(); })
        .OnComplete([onComplete = std::move(onComplete)] {
            // Calling an empty std::function throws, and the default argument is an empty one.
            if (onComplete) onComplete();
        });
}

void SkinProgressPanel::SetUnlockedSkinIcon(const std::string& iconSprite) {
    engine::ui::Image* image = unlockedSkin.Get();
    if (!image) return;
    // An empty path still replaces the old sprite, but leaves the tint as it was.
    image->sprite = iconSprite;
    // The image's colour tints its picture: white, keeping its alpha, shows the skin as it is.
    if (!iconSprite.empty()) image->color = {1, 1, 1, image->color.a};
}

void SkinProgressPanel::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<SkinProgressPanel>("SkinProgressPanel")
        .Field("progressPanel", &SkinProgressPanel::progressPanel)
        .Field("unlockedSkinPanel", &SkinProgressPanel::unlockedSkinPanel)
        .Field("unlockedSkin", &SkinProgressPanel::unlockedSkin)
        .Field("progressFill", &SkinProgressPanel::progressFill)
        .Field("progressValueText", &SkinProgressPanel::progressValueText);
}

}  // namespace game
