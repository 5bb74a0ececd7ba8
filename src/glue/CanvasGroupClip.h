#pragma once
// CanvasGroupClip: a clip of a canvas-group track. Its values are `behaviourTemplate` (the
// clip's "template" in the timeline file); each playing of the timeline gets its own copy.
// The clips blend and extrapolate; they neither loop, nor start into their values, nor change
// speed.
#include "engine/timeline/TimelineClip.h"
#include "glue/CanvasGroupBehaviour.h"

namespace game {

class CanvasGroupClip : public engine::timeline::ClipAsset {
public:
    using Behaviour = CanvasGroupBehaviour;
    CanvasGroupBehaviour behaviourTemplate;

    engine::timeline::ClipCaps Caps() const override;
    engine::timeline::Playable& CreatePlayable(engine::timeline::PlayableGraph& graph, engine::Object* owner) const override;
};

}  // namespace game
