#pragma once
// TrackAsset: one track of a timeline: a name (what the director binds a scene object to) and
// its clips in time order, and the track's mixer, which each kind of track makes for itself
// (registered in TrackKinds).
//
// A track's clips follow one another: each may overlap the next one (a cross-fade), none starts
// with or inside another or reaches past its neighbour. The timeline loader refuses clips that
// break this before they reach the track.
#include <string>
#include <vector>

#include "engine/timeline/TimelineClip.h"

namespace engine {
class Object;
}

namespace engine::timeline {

struct TrackKind;

class TrackAsset {
public:
    virtual ~TrackAsset() = default;

    std::string name;
    const TrackKind* kind = nullptr;
    std::vector<TimelineClip> clips;

    // The track's mixer in `graph`, with one input per clip. `binding` is the object bound to the
    // track (nullptr when nothing is).
    virtual Playable& CreateTrackMixer(PlayableGraph& graph, Object* binding, int inputCount) const = 0;

    // Sorts the clips by start and works out what their neighbours make of them: the overlap with
    // the next clip becomes this clip's blend-out and the next one's blend-in; the gaps their
    // extrapolation may hold. Call it once the clips are in place.
    void ResolveBlends();

    // The end of the last clip (0 without clips).
    double Duration() const;
};

}  // namespace engine::timeline
