/*
 * Declares what the clip supports and creates its playable around a copy of behaviourTemplate,
 * leaving the template itself unchanged.
 */
#include "glue/CanvasGroupClip.h"

namespace game {

using namespace engine::timeline;

ClipCaps CanvasGroupClip::Caps() const { return ClipCaps::Blending | ClipCaps::Extrapolation; }

Playable& CanvasGroupClip::CreatePlayable(PlayableGraph& graph, engine::Object*) const {
    return graph.Create(std::make_unique<CanvasGroupBehaviour>(behaviourTemplate));
}

}  // namespace game
