#pragma once
// CanvasGroupBehaviour: the values one canvas-group clip gives its group: alpha and the two
// interaction flags. The track's mixer blends them by the clips' weights.
#include "engine/timeline/Playable.h"

namespace game {

class CanvasGroupBehaviour : public engine::timeline::PlayableBehaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace game
