#pragma once
// CanvasGroupMixerBehaviour: the mixer of a canvas-group track. Every evaluated frame it blends
// its clips' values by their weights and writes them to the bound group:
//
//   alpha        = sum of weight x clip alpha, plus (1 - sum of weights) x the group's own alpha
//   interactable = the group's own flag where no clip counts (weights add up to about 0), else
//                  the flag of the last clip at full weight; during a blend with no clip at
//                  full weight, false (likewise blocksRaycasts)
//
// The group's own values are taken on the first frame it is evaluated, before anything is
// written, and given back when the graph is torn down, so a timeline leaves a group as it
// found it.
#include "engine/Object.h"
#include "engine/timeline/Playable.h"
#include "engine/ui/Canvas.h"

namespace game {

class CanvasGroupMixerBehaviour : public engine::timeline::PlayableBehaviour {
public:
    void ProcessFrame(engine::timeline::Playable& playable, const engine::timeline::FrameData& frame,
                      engine::Object* binding) override;
    void OnPlayableDestroy(engine::timeline::Playable& playable) override;

private:
    float _defaultAlpha = 1;
    bool _defaultInteractable = true;
    bool _defaultBlocksRaycasts = true;
    engine::Ref<engine::ui::CanvasGroup> _trackBinding;
    bool _firstFrameHappened = false;
};

}  // namespace game
