#pragma once
// SettingsPanelController: the settings drawer, with the vibration switch and, beside it, the
// graphics-quality switch (a component of its own). The play screen's settings button opens it:
// the drawer slides sideways by the width of the vibration row; its close button (active only
// while the drawer is open or opening) slides it back. The settings screen (`panel`, the
// full-screen layer the drawer lies on, which keeps a finger from reaching the ice) is up from
// the moment the drawer starts to open until it has closed.
//
// During a slide nothing of the drawer takes presses, and the open state changes only when a
// slide ends, so a press during a slide slides the way the last finished state says.
//
// The switch is on exactly when vibration is off; turning vibration back on plays one heavy
// vibration as feedback (through the haptics gate, like every vibration).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class RectTransform;
class Toggle;
}  // namespace engine::ui

namespace game {

class Panel;

class SettingsPanelController : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> vibrationRect;
    engine::Ref<engine::ui::Toggle> vibrationToggle;
    engine::Ref<engine::ui::Button> closeSettingsButton;
    // The settings screen shown while the drawer is out (optional).
    engine::Ref<Panel> panel;
    float duration = 0.2f;
    engine::Ease ease = engine::Ease::InOutQuad;

    void ToggleSettings();
    void ShowSettings();
    void HideSettings();
    void OnVibrationToggle(bool isOn);

    bool IsOpened() const { return _isOpened; }
    engine::Vec2 InitAnchoredPosition() const { return _initAnchoredPosition; }

    static void Describe();

protected:
    void Awake() override;

private:
    // Takes the drawer's parts and closed position, and sets the switch, once.
    void EnsureInit();
    void SetInteractable(bool interactable);
    void Slide(const engine::Vec2& to, bool opened);

    bool _isOpened = false;
    bool _initialised = false;
    engine::Ref<engine::ui::RectTransform> _rectTransform;
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    engine::Vec2 _initAnchoredPosition{0, 0};
    engine::Tween _slide;
};

}  // namespace game
