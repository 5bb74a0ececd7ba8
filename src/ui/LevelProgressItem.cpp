/*
 * Drives one level's bar and its two markers, either at once through SetState or step by step with
 * callbacks. SetStateWithAction hands its callback to the marker's onShowEnd, and AnimateProgress
 * reports through the end of a tween, so a caller can chain the steps. AnimateProgress also takes
 * the listeners off the completed marker before it fills the bar.
 */
#include "ui/LevelProgressItem.h"

#include <algorithm>
#include <utility>

#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "ui/Panel.h"

namespace game {

void LevelProgressItem::SetProgress(float value) {
    // A value of 2.5 is kept as 1 and -0.5 as 0, and _progress holds the result even without a
    // bar.
    _progress = std::clamp(value, 0.0f, 1.0f);
    if (engine::ui::Image* fill = progressFill.Get()) fill->fillAmount = _progress;
}

void LevelProgressItem::SetActivePanel(Panel* panel, bool isActive, bool immediately) {
    if (!panel) return;
    if (isActive) panel->Show(immediately);
    else panel->Hide(immediately);
}

void LevelProgressItem::SetState(LevelProgressState state) {
    SetActivePanel(nextIcon.Get(), state == LevelProgressState::Next, true);
    SetActivePanel(completedIcon.Get(), state == LevelProgressState::Completed, true);
    SetProgress(state == LevelProgressState::Completed ? 1.0f : 0.0f);
}

void LevelProgressItem::SetStateWithAction(LevelProgressState state, std::function<void()> onComplete) {
    switch (state) {
        // The bar is not touched in this case; filling it is left to AnimateProgress.
        case LevelProgressState::Completed: {
            Panel* marker = completedIcon.Get();
            if (!marker) {
                if (onComplete) onComplete();
                return;
            }
            // The listener goes on before the show: a marker without animation ends its show
            // inside the call.
            marker->onShowEnd.AddListener([onComplete = std::move(onComplete)] {
                if (onComplete) onComplete();
            });
            marker->Show(false);
            return;
        }
        case LevelProgressState::Next: {
            SetActivePanel(completedIcon.Get(), false, true);
            SetProgress(0);
            Panel* marker = nextIcon.Get();
            if (!marker) {
                if (onComplete) onComplete();
                return;
            }
            // The listener holds a Ref and not the raw pointer, so it can check that the marker
            // still exists. Clearing the listeners makes the callback run for this show only, not
            // again at the next one.
            engine::Ref<Panel> markerRef(marker);
            marker->onShowEnd.AddListener([markerRef, onComplete = std::move(onComplete)] {
                // Copied first: clearing the listeners destroys this closure.
                std::function<void()> action = onComplete;
                if (Panel* m = markerRef.Get()) m->onShowEnd.RemoveAllListeners();
                if (action) action();
            });
            marker->Show(false);
            return;
        }
        default:
            SetState(LevelProgressState::Locked);
            return;
    }
}

void LevelProgressItem::AnimateProgress(float duration, std::function<void()> onComplete) {
    if (Panel* marker = completedIcon.Get()) marker->onShowEnd.RemoveAllListeners();
    // The fill starts from 0 whatever the bar showed before: with a duration of 2 seconds it is
    // half full after 1. The tween captures this, so SetLink is needed to tie it to the
    // component's life.
    engine::Tweens::FromTo([this](float v) { SetProgress(v); }, 0.0f, 1.0f, duration)
        .SetEase(engine::Ease::Linear)
        .SetLink(*this)
        .OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        });
}

void LevelProgressItem::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<LevelProgressItem>("LevelProgressItem")
        .Field("progressFill", &LevelProgressItem::progressFill)
        .Field("nextIcon", &LevelProgressItem::nextIcon)
        .Field("completedIcon", &LevelProgressItem::completedIcon);
}

}  // namespace game
