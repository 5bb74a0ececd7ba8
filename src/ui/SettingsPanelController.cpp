/*
 * Slides a drawer between its closed position, recorded once, and that position shifted by the
 * width of the vibration row. ShowSettings and HideSettings both block presses and give Slide a
 * target; the callback at the end of the slide allows presses again and records the new state in
 * _isOpened, which ToggleSettings reads to pick a direction. These three call EnsureInit first, so
 * they also work before Awake has run.
 */
#include "ui/SettingsPanelController.h"

#include "core/GameManager.h"
#include "core/Haptics.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/Panel.h"

namespace game {

void SettingsPanelController::Awake() { EnsureInit(); }

void SettingsPanelController::EnsureInit() {
    // The closed position must be read only once: read again with the drawer out, the open
    // position would pass for the closed one and the next opening would go a row further.
    if (_initialised) return;
    _initialised = true;
    _rectTransform = engine::Ref<engine::ui::RectTransform>(GetComponent<engine::ui::RectTransform>());
    _canvasGroup = engine::Ref<engine::ui::CanvasGroup>(GetComponent<engine::ui::CanvasGroup>());
    if (engine::ui::RectTransform* rect = _rectTransform.Get())
        _initAnchoredPosition = rect->anchoredPosition;
    if (engine::ui::Toggle* toggle = vibrationToggle.Get())
        toggle->SetIsOn(!GameManager::IsVibrationActive(), false);
}

void SettingsPanelController::ToggleSettings() {
    EnsureInit();
    if (_isOpened)
        HideSettings();
    else
        ShowSettings();
}

void SettingsPanelController::SetInteractable(bool interactable) {
    if (engine::ui::CanvasGroup* group = _canvasGroup.Get()) group->interactable = interactable;
    if (engine::ui::Button* close = closeSettingsButton.Get()) close->interactable = interactable;
}

void SettingsPanelController::ShowSettings() {
    EnsureInit();
    if (Panel* screen = panel.Get()) screen->Show(true);
    SetInteractable(false);
    if (engine::ui::Button* close = closeSettingsButton.Get()) close->GetSceneObject().SetActive(true);
    float width = 0;
    // A row that has been through a layout pass gives its laid-out width; before that, sizeDelta
    // stands in. With the drawer closed at x = -300 and a row 300 wide, the target is x = 0.
    // Without a row the width stays 0 and the drawer does not move.
    if (const engine::ui::RectTransform* row = vibrationRect.Get())
        width = row->LaidOutPass() != 0 ? row->CanvasRect().Size().x : row->sizeDelta.x;
    // The target is counted from the closed position, not the current one, so showing twice does
    // not push the drawer further out.
    Slide(_initAnchoredPosition + engine::Vec2{width, 0}, true);
}

void SettingsPanelController::HideSettings() {
    EnsureInit();
    SetInteractable(false);
    Slide(_initAnchoredPosition, false);
}

void SettingsPanelController::Slide(const engine::Vec2& to, bool opened) {
    engine::ui::RectTransform* rect = _rectTransform.Get();
    if (!rect) return;
    // The previous slide goes first, or two tweens would write the same position with different
    // targets.
    _slide.Kill();
    // The callbacks run in later frames, so they hold Refs and test them at each call instead of
    // keeping raw pointers.
    engine::Ref<SettingsPanelController> self(this);
    engine::Ref<engine::ui::RectTransform> rectRef(rect);
    _slide = engine::Tweens::To(
                 [rectRef] {
                     return rectRef ? rectRef->anchoredPosition : engine::Vec2{0, 0};
                 },
                 [rectRef](engine::Vec2 v) {
                     if (engine::ui::RectTransform* r = rectRef.Get()) r->anchoredPosition = v;
                 },
                 to, duration)
                 .SetEase(ease)
                 .OnComplete([self, opened] {
                     SettingsPanelController* c = self.Get();
                     if (!c) return;
                     c->SetInteractable(true);
                     // Set only here, so a toggle pressed while the drawer is still opening calls
                     // ShowSettings again, not HideSettings.
                     c->_isOpened = opened;
                     if (opened) return;
                     if (engine::ui::Button* close = c->closeSettingsButton.Get())
                         close->GetSceneObject().SetActive(false);
                     // The close button and the screen go only after the drawer is back, so they
                     // stay up during the closing slide.
                     if (Panel* screen = c->panel.Get()) screen->Hide(true);
                 })
                 .SetLink(*this);
}

void SettingsPanelController::OnVibrationToggle(bool isOn) {
    GameManager::SetIsVibrationActive(!isOn);
    // Asks the stored setting rather than isOn, which has the opposite sense.
    if (GameManager::IsVibrationActive()) Haptics::HeavyImpact();
}

void SettingsPanelController::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<SettingsPanelController>("SettingsPanelController")
        .Field("vibrationRect", &SettingsPanelController::vibrationRect)
        .Field("vibrationToggle", &SettingsPanelController::vibrationToggle)
        .Field("closeSettingsButton", &SettingsPanelController::closeSettingsButton)
        .Field("panel", &SettingsPanelController::panel)
        .Field("duration", &SettingsPanelController::duration)
        .Field("ease", &SettingsPanelController::ease)
        .Operation("ToggleSettings", &SettingsPanelController::ToggleSettings)
        .Operation("ShowSettings", &SettingsPanelController::ShowSettings)
        .Operation("HideSettings", &SettingsPanelController::HideSettings)
        .Operation("OnVibrationToggle", &SettingsPanelController::OnVibrationToggle);
}

}  // namespace game
