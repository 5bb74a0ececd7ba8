/*
 * Follows a level through its events: LevelReady stores the limit, FirstThrow brings the panel up,
 * DiskThrow updates the count, LevelEnd hides the panel or starts its drop, and LoadEnd clears
 * away one that is still up. The stored limit, _maxThrows, decides whether the panel and its
 * values are shown at all. The slider's tween and the two drop tweens share one id, so a single
 * Kill with TweenId stops whichever of them are running.
 */
#include "ui/ShotsPanel.h"

#include <fmt/format.h>

#include "core/GameEvents.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "level/Level.h"
#include "progression/GameConfig.h"
#include "progression/LevelManager.h"
#include "ui/Panel.h"

namespace game {

void ShotsPanel::Awake() {
    _panel = GetComponent<Panel>();
    _rectTransform = GetComponent<engine::ui::RectTransform>();
    GameEvents::LevelReady.Subscribe(this, &ShotsPanel::OnLevelReady);
    GameEvents::FirstThrow.Subscribe(this, &ShotsPanel::OnFirstThrow);
    GameEvents::LevelEnd.Subscribe(this, &ShotsPanel::OnLevelEnd);
    GameEvents::DiskThrow.Subscribe(this, &ShotsPanel::OnDiskThrow);
    GameEvents::LoadEnd.Subscribe(this, &ShotsPanel::OnLoadEnd);
}

void ShotsPanel::Start() {
    if (Panel* panel = OwnPanel()) panel->Hide(true);
}

// Mirrors the subscriptions in Awake; one left behind would let an event call a destroyed panel. A
// handler added there needs its line here too.
void ShotsPanel::OnDestroy() {
    GameEvents::LevelReady.Unsubscribe(this, &ShotsPanel::OnLevelReady);
    GameEvents::FirstThrow.Unsubscribe(this, &ShotsPanel::OnFirstThrow);
    GameEvents::LevelEnd.Unsubscribe(this, &ShotsPanel::OnLevelEnd);
    GameEvents::DiskThrow.Unsubscribe(this, &ShotsPanel::OnDiskThrow);
    GameEvents::LoadEnd.Unsubscribe(this, &ShotsPanel::OnLoadEnd);
    engine::Tweens::Kill(TweenId());
}

Panel* ShotsPanel::OwnPanel() {
    // Looks again while the reference is empty, so a handler does not depend on Awake having found
    // the panel.
    if (!_panel) _panel = GetComponent<Panel>();
    return _panel.Get();
}

// The instance id keeps two panels apart, so killing the tweens of one leaves the other's running:
// instance 42 uses "ShotsPanel42".
std::string ShotsPanel::TweenId() const { return "ShotsPanel" + std::to_string(GetInstanceId()); }

void ShotsPanel::OnLevelReady(LevelType) {
    Level* level = LevelManager::CurrentLevel();
    // Without a level, -1 stands for no limit: the first throw does not show the panel and
    // SetValues returns early.
    _maxThrows = level ? level->MaxShotsCount : -1;
    // A panel left dropped by a lost level would show the old count all through a level that
    // counts nothing.
    if (!HasThrowLimit(_maxThrows))
        if (Panel* panel = OwnPanel(); panel && panel->IsShown()) panel->Hide(true);
}

void ShotsPanel::OnLoadEnd() {
    // A new stage is on its way in. A panel still up (dropped after a loss, or a level left some
    // other way) goes, its drop stopped where it is; the first throw there brings it back.
    Panel* panel = OwnPanel();
    if (!panel || !panel->IsShown()) return;
    engine::Tweens::Kill(TweenId());
    panel->Hide(false);
}

void ShotsPanel::OnFirstThrow() {
    // Must come before the scale is reset, or a drop still running would go on writing its own
    // scale over the 1 set here.
    engine::Tweens::Kill(TweenId());
    if (engine::ui::RectTransform* rect = _rectTransform.Get())
        rect->GetNode().SetLocalScale(engine::Vec3(1));
    Level* level = LevelManager::CurrentLevel();
    bool coins = level && level->levelType == LevelType::Coins;
    if (!coins && GameConfig().game_over && HasThrowLimit(_maxThrows))
        if (Panel* panel = OwnPanel()) panel->Show(false);
}

void ShotsPanel::OnDiskThrow(int throws) { SetValues(throws); }

void ShotsPanel::SetValues(int current) {
    if (!HasThrowLimit(_maxThrows)) return;  // nothing counted, nothing to show ("-3/0")
    // `current` is the number of throws made, not left: with a limit of 10, a value of 3 gives 7
    // left, a fill of 0.7 and the text "7/10".
    int left = _maxThrows - current;
    if (engine::ui::Image* slider = shotsSlider.Get()) {
        engine::Ref<engine::ui::Image> target = shotsSlider;
        // Stops the slider's previous move so that two tweens do not pull at one fill. As the id
        // is shared, it also stops a drop in progress.
        engine::Tweens::Kill(TweenId());
        engine::Tweens::To([target] { return target ? target->fillAmount : 0.0f; },
                           [target](float v) {
                               if (target) target->fillAmount = v;
                           },
                           static_cast<float>(left) / static_cast<float>(_maxThrows), SLIDER_DURATION)
            .SetEase(engine::Ease::Linear)
            .SetId(TweenId())
            .SetLink(*slider);
    }
    // The text jumps to the new count at once, while the slider takes SLIDER_DURATION to get
    // there.
    if (engine::ui::Text* text = shotsText.Get()) text->text = fmt::format("{}/{}", left, _maxThrows);
}

void ShotsPanel::OnLevelEnd(LevelEndType type) {
    // Any ending other than a loss takes the panel away; only a loss goes on to the drop.
    if (type != LevelEndType::Loose) {
        if (Panel* panel = OwnPanel(); panel && panel->IsShown()) panel->Hide(false);
        return;
    }
    engine::ui::RectTransform* rect = _rectTransform.Get();
    Panel* panel = OwnPanel();
    // A panel that never came up, as in a coin level, has nothing to drop.
    if (!rect || !panel || !panel->IsShown()) return;
    engine::Ref<engine::ui::RectTransform> target = _rectTransform;
    // Keeps the current x, so the panel falls straight down.
    engine::Vec2 dropped(rect->anchoredPosition.x, GAME_OVER_Y);
    // Nothing is killed before this, so the slider can finish its move for the last throw while
    // the drop waits out its delay.
    engine::Tweens::To([target] { return target ? target->anchoredPosition : engine::Vec2(0); },
                       [target](engine::Vec2 p) {
                           if (target) target->anchoredPosition = p;
                       },
                       dropped, gameOverParams.duration)
        .SetDelay(gameOverParams.delay)
        .SetEase(gameOverParams.ease)
        .SetId(TweenId())
        .SetLink(*rect);
    // Same delay, duration and ease as the move, so the panel grows in step with its fall; change
    // them together.
    engine::Tweens::To([target] { return target ? target->GetNode().LocalScale() : engine::Vec3(1); },
                       [target](engine::Vec3 s) {
                           if (target) target->GetNode().SetLocalScale(s);
                       },
                       engine::Vec3(GAME_OVER_SCALE), gameOverParams.duration)
        .SetDelay(gameOverParams.delay)
        .SetEase(gameOverParams.ease)
        .SetId(TweenId())
        .SetLink(*rect);
}

void ShotsPanel::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<ShotsPanel>("ShotsPanel")
        .Field("shotsSlider", &ShotsPanel::shotsSlider)
        .Field("shotsText", &ShotsPanel::shotsText)
        .Field("gameOverParams", &ShotsPanel::gameOverParams)
        .Operation("SetValues", &ShotsPanel::SetValues);
}

}  // namespace game
