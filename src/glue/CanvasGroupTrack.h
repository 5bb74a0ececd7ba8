#pragma once
// CanvasGroupTrack: a timeline track that animates a canvas group (its alpha and interaction
// flags) from its clips, through a CanvasGroupMixerBehaviour. Registered as the track type
// "CanvasGroupTrack", bound to a scene object's CanvasGroup.
#include "engine/timeline/TrackAsset.h"

namespace game {

class CanvasGroupTrack : public engine::timeline::TrackAsset {
public:
    engine::timeline::Playable& CreateTrackMixer(engine::timeline::PlayableGraph& graph, engine::Object* binding,
                                                 int inputCount) const override;
};

// Registers the game's timeline track kinds.
void RegisterTimelineTracks();

}  // namespace game
