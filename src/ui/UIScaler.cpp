/*
 * Sets the canvas's scaling match once, on Awake, from the screen's height-to-width ratio.
 */
#include "ui/UIScaler.h"

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"

namespace game {

float UIScaler::MatchFor(int width, int height) {
    // Converted before dividing, since whole numbers would cut 1920 / 1080 down to 1 instead of
    // 1.78.
    float ratio = static_cast<float>(height) / static_cast<float>(width);
    return ratio > TALL_SCREEN_RATIO ? 0.0f : 1.0f;
}

void UIScaler::Awake() {
    _canvasScaler = GetComponent<engine::ui::Canvas>();
    if (_canvasScaler)
        _canvasScaler->matchWidthOrHeight = MatchFor(engine::Camera::ScreenWidth(), engine::Camera::ScreenHeight());
}

void UIScaler::Describe() { engine::data::ComponentRegistry::Get().Add<UIScaler>("UIScaler"); }

}  // namespace game
