#pragma once
// LevelProgressItem: one position of the level strip on the level-complete screen. Its bar fills
// as the level is completed; a marker shows the level to be played next, another the completed
// ones. Any of the three may be absent: what is missing is skipped, and an animated change of a
// missing marker goes on at once, so the screen's chain of steps never stalls on it.
#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine::ui {
class Image;
}

namespace game {

class Panel;

enum class LevelProgressState : std::int32_t { Locked = 0, Next = 1, Completed = 2 };

class LevelProgressItem : public engine::Component {
public:
    engine::Ref<engine::ui::Image> progressFill;  // optional
    engine::Ref<Panel> nextIcon;                  // optional
    engine::Ref<Panel> completedIcon;             // optional

    float Progress() const { return _progress; }
    // Clamped to [0, 1]; also the bar's fill when there is a bar.
    void SetProgress(float value);

    // Markers shown or hidden at once; the bar full for Completed, empty otherwise.
    void SetState(LevelProgressState state);
    // Completed: the completed marker is shown animated and `onComplete` runs when it is fully
    // shown (the callback stays on the marker until AnimateProgress clears it). Next: the next
    // marker is shown animated, the completed one hidden, the bar emptied; `onComplete` (when
    // given) runs once the marker is shown. Anything else is SetState(Locked), without `onComplete`.
    void SetStateWithAction(LevelProgressState state, std::function<void()> onComplete);
    // Fills the bar from 0 to 1 over `duration`, linearly, then calls `onComplete` when given.
    void AnimateProgress(float duration, std::function<void()> onComplete = {});

    // Nothing without a panel; else Show(immediately) or Hide(immediately).
    static void SetActivePanel(Panel* panel, bool isActive, bool immediately);

    static void Describe();

private:
    float _progress = 0;
};

}  // namespace game
