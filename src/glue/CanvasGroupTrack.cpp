/*
 * Connects the canvas-group clips to their mixer, which gets one input for each clip slot the
 * caller asks for, and registers the track kind.
 */
#include "glue/CanvasGroupTrack.h"

#include "engine/timeline/TrackKinds.h"
#include "engine/ui/Canvas.h"
#include "glue/CanvasGroupClip.h"
#include "glue/CanvasGroupMixerBehaviour.h"

namespace game {

using namespace engine::timeline;

Playable& CanvasGroupTrack::CreateTrackMixer(PlayableGraph& graph, engine::Object*, int inputCount) const {
    return graph.Create(std::make_unique<CanvasGroupMixerBehaviour>(), inputCount);
}

// These fields are the ones ProcessFrame blends; a further one needs both a registration here and
// handling there.
void RegisterTimelineTracks() {
    TrackKinds::Get()
        .Add<CanvasGroupTrack, CanvasGroupClip, engine::ui::CanvasGroup>("CanvasGroupTrack")
        .Field("alpha", &CanvasGroupBehaviour::alpha)
        .Field("interactable", &CanvasGroupBehaviour::interactable)
        .Field("blocksRaycasts", &CanvasGroupBehaviour::blocksRaycasts);
}

}  // namespace game
