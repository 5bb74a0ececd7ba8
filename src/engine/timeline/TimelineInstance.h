#pragma once
// TimelineInstance: one timeline made live: its playable graph, with one mixer per track (an
// output bound to the track's object) fed by one playable per clip. Evaluating it at a time
// sets each mixer's input weights from its clips' weights there, then runs the graph; the
// mixers write their tracks' bound objects. Destroying it tears the graph down, which gives
// the mixers their chance to put back what they changed.
#include <memory>
#include <vector>

#include "engine/timeline/Playable.h"
#include "engine/timeline/TimelineAsset.h"

namespace engine::timeline {

class TimelineInstance {
public:
    // `bindings[i]` is the object bound to `asset->tracks[i]` (nullptr for none); `owner` is the
    // object that plays it.
    TimelineInstance(std::shared_ptr<const TimelineAsset> asset, const std::vector<Object*>& bindings, Object* owner);
    ~TimelineInstance();
    TimelineInstance(const TimelineInstance&) = delete;
    TimelineInstance& operator=(const TimelineInstance&) = delete;

    void Evaluate(double time, float deltaTime);
    void Destroy() { _graph.Destroy(); }

    const TimelineAsset& Asset() const { return *_asset; }
    PlayableGraph& Graph() { return _graph; }

private:
    struct Track {
        const TrackAsset* asset = nullptr;
        Playable* mixer = nullptr;
    };
    std::shared_ptr<const TimelineAsset> _asset;
    PlayableGraph _graph;
    std::vector<Track> _tracks;
    std::uint64_t _evaluations = 0;
};

}  // namespace engine::timeline
