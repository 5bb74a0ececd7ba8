/*
 * Blends the clips' canvas-group values on each frame and restores the group's own values when the
 * playable is destroyed. ProcessFrame saves those values once and remembers the group, which
 * OnPlayableDestroy needs to undo the writes.
 */
#include "glue/CanvasGroupMixerBehaviour.h"

#include "engine/Math.h"
#include "glue/CanvasGroupBehaviour.h"

namespace game {

using namespace engine::timeline;

void CanvasGroupMixerBehaviour::ProcessFrame(Playable& playable, const FrameData&, engine::Object* binding) {
    auto* group = dynamic_cast<engine::ui::CanvasGroup*>(binding);
    if (!group) return;
    _trackBinding = engine::Ref<engine::ui::CanvasGroup>(group);
    // Saved only once: later frames would read back the mixer's own output as the default.
    if (!_firstFrameHappened) {
        _defaultAlpha = group->alpha;
        _defaultInteractable = group->interactable;
        _defaultBlocksRaycasts = group->blocksRaycasts;
        _firstFrameHappened = true;
    }

    float sum = 0;
    float alpha = 0;
    bool interactable = false;
    bool blocksRaycasts = false;
    for (int i = 0; i < playable.InputCount(); ++i) {
        Playable* input = playable.GetInput(i);
        const CanvasGroupBehaviour* b = input ? input->GetBehaviour<CanvasGroupBehaviour>() : nullptr;
        if (!b) continue;
        float w = playable.GetInputWeight(i);
        // A later clip at full weight overrides an earlier one.
        if (engine::Approximately(w, 1)) {
            interactable = b->interactable;
            blocksRaycasts = b->blocksRaycasts;
        }
        sum += w;
        alpha += w * b->alpha;
    }
    // The weight the clips leave free goes to the group's own alpha: one clip of alpha 0 at weight
    // 0.25 over a default of 1 gives 0.75.
    group->alpha = alpha + (1 - sum) * _defaultAlpha;
    bool none = engine::Approximately(sum, 0);
    group->interactable = none ? _defaultInteractable : interactable;
    group->blocksRaycasts = none ? _defaultBlocksRaycasts : blocksRaycasts;
}

void CanvasGroupMixerBehaviour::OnPlayableDestroy(Playable&) {
    // Resetting the flag makes a later first frame save the group's values afresh.
    _firstFrameHappened = false;
    if (engine::ui::CanvasGroup* group = _trackBinding.Get()) {
        group->alpha = _defaultAlpha;
        group->interactable = _defaultInteractable;
        group->blocksRaycasts = _defaultBlocksRaycasts;
    }
}

}  // namespace game
