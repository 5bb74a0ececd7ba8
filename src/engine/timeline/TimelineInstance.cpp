/*
 * Turns a timeline's tracks and clips into a playable graph, then plays it by pushing weights and
 * local times into that graph before each run. Input port k of a mixer stands for clip k of its
 * track, both when the graph is built and when it is evaluated, so the clip lists must keep their
 * order and size while an instance lives.
 */
#include "engine/timeline/TimelineInstance.h"

namespace engine::timeline {

TimelineInstance::TimelineInstance(std::shared_ptr<const TimelineAsset> asset, const std::vector<Object*>& bindings,
                                   Object* owner)
    : _asset(std::move(asset)) {
    for (std::size_t i = 0; i < _asset->tracks.size(); ++i) {
        const TrackAsset& track = *_asset->tracks[i];
        // A bindings list shorter than the track list leaves the remaining tracks unbound.
        Object* binding = i < bindings.size() ? bindings[i] : nullptr;
        std::vector<Playable*> clips;
        // A clip made in code may have nothing to play: it still takes its input, empty.
        for (const TimelineClip& c : track.clips)
            clips.push_back(c.asset ? &c.asset->CreatePlayable(_graph, owner) : &_graph.Create(nullptr));
        Playable& mixer = track.CreateTrackMixer(_graph, binding, static_cast<int>(clips.size()));
        for (std::size_t k = 0; k < clips.size(); ++k) _graph.Connect(*clips[k], mixer, static_cast<int>(k));
        _graph.AddOutput(mixer, binding);
        _tracks.push_back(Track{&track, &mixer});
    }
}

TimelineInstance::~TimelineInstance() { _graph.Destroy(); }

void TimelineInstance::Evaluate(double time, float deltaTime) {
    if (!_graph.IsValid()) return;
    for (Track& t : _tracks)
        for (std::size_t k = 0; k < t.asset->clips.size(); ++k) {
            const TimelineClip& c = t.asset->clips[k];
            int port = static_cast<int>(k);
            // Clips outside their range are written too, with weight 0, so no input keeps the
            // weight of an earlier time.
            t.mixer->SetInputWeight(port, c.WeightAt(time));
            if (Playable* input = t.mixer->GetInput(port)) input->SetTime(c.LocalTime(time));
        }
    FrameData frame;
    frame.time = time;
    frame.deltaTime = deltaTime;
    // Counts from 1 and rises even when the same time is evaluated twice.
    frame.frame = ++_evaluations;
    _graph.Evaluate(frame);
}

}  // namespace engine::timeline
