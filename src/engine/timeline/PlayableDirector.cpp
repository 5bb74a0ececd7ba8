/*
 * Drives one timeline through the states stopped, playing and paused. Play builds a
 * TimelineInstance from the loaded asset and the bindings, and LateUpdate then moves the time on
 * and evaluates that instance once a frame. The graph exists only between a successful Build and
 * Stop, while the asset stays loaded after Stop.
 */
#include "engine/timeline/PlayableDirector.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/timeline/TrackKinds.h"

namespace engine::timeline {

void PlayableDirector::Describe() {
    data::ComponentRegistry::Get()
        .Add<PlayableDirector>("PlayableDirector")
        .Field("playableAsset", &PlayableDirector::playableAsset)
        .Field("playOnAwake", &PlayableDirector::playOnAwake)
        .Field("wrapMode", &PlayableDirector::wrapMode)
        .Field("bindings", &PlayableDirector::bindings)
        .Operation("Play", &PlayableDirector::Play)
        .Operation("Pause", &PlayableDirector::Pause)
        .Operation("Resume", &PlayableDirector::Resume)
        .Operation("Stop", &PlayableDirector::Stop);
}

void RegisterTimelineComponents() { PlayableDirector::Describe(); }

void PlayableDirector::Awake() {
    if (playOnAwake) Play();
}

void PlayableDirector::Play() {
    if (_state == PlayState::Playing) return;
    if (_state == PlayState::Paused) {
        Resume();
        return;
    }
    // Reached only when stopped, so no live graph is replaced. A failed build leaves the director
    // stopped.
    if (!Build()) return;
    _state = PlayState::Playing;
    // Noted so that LateUpdate in this same frame does not add a frame's time on top of what is
    // shown here. The time itself is not reset: one given to SetTime while stopped is where
    // playing begins.
    _playFrame = Time::FrameCount();
    Evaluate();
}

void PlayableDirector::Pause() {
    if (_state == PlayState::Playing) _state = PlayState::Paused;
}

void PlayableDirector::Resume() {
    if (_state == PlayState::Paused) _state = PlayState::Playing;
}

void PlayableDirector::Stop() {
    _state = PlayState::Stopped;
    _time = 0;
    // Moved out first: a mixer's tear-down may reach back into this director.
    if (auto instance = std::move(_instance)) instance->Destroy();
}

void PlayableDirector::Evaluate() {
    // The delta is 0 because showing the current time again moves nothing forward.
    if (_instance) _instance->Evaluate(_time, 0);
}

double PlayableDirector::Duration() const { return _asset ? _asset->Duration() : 0; }

void PlayableDirector::SetBinding(const std::string& track, SceneObject* object) {
    for (TrackBinding& b : bindings)
        if (b.track == track) {
            b.object = Ref<SceneObject>(object);
            return;
        }
    bindings.push_back(TrackBinding{track, Ref<SceneObject>(object)});
}

// Fails only for a missing timeline. A binding that cannot be resolved costs a warning at most,
// and its track plays with a null object.
bool PlayableDirector::Build() {
    if (playableAsset.empty()) {
        spdlog::error("the director on '{}' has no timeline to play", Name());
        return false;
    }
    _asset = LoadTimeline(playableAsset);
    if (!_asset) {
        spdlog::error("the director on '{}' cannot play timeline '{}'", Name(), playableAsset);
        return false;
    }
    // Parallel to the asset's tracks: bound[i] belongs to tracks[i], and null means unbound.
    std::vector<Object*> bound(_asset->tracks.size(), nullptr);
    for (const TrackBinding& b : bindings) {
        std::size_t i = 0;
        while (i < _asset->tracks.size() && _asset->tracks[i]->name != b.track) ++i;
        if (i == _asset->tracks.size()) {
            spdlog::warn("the director on '{}' binds track '{}', which timeline '{}' does not have", Name(), b.track,
                         playableAsset);
            continue;
        }
        SceneObject* object = b.object.Get();
        if (!object) continue;  // a missing optional reference: the track plays unbound
        const TrackKind* kind = _asset->tracks[i]->kind;
        // The track's kind picks what it needs from the scene object, so the entry may be
        // something other than the object itself.
        bound[i] = kind->findBinding(*object);
        if (!bound[i])
            spdlog::warn("the director on '{}' binds track '{}' to '{}', which has no {}", Name(), b.track,
                         object->Name(), kind->bindingTypeName);
    }
    _instance = std::make_unique<TimelineInstance>(_asset, bound, this);
    return true;
}

void PlayableDirector::LateUpdate() {
    if (_state != PlayState::Playing || Time::FrameCount() == _playFrame) return;
    Advance();
}

void PlayableDirector::Advance() {
    float delta = Time::FrameDeltaTime();
    double duration = Duration();
    _time += delta;
    switch (wrapMode) {
        case DirectorWrapMode::Hold:
            // Clamped without stopping: with a duration of 5, a time of 5.1 becomes 5 and the end
            // is evaluated again every frame.
            if (_time > duration) _time = duration;
            break;
        case DirectorWrapMode::Loop:
            // With a duration of 5, a time of 5.1 wraps to about 0.1 and exactly 5 wraps to 0. The
            // test for 0 matters because fmod by zero gives NaN.
            if (_time >= duration) _time = duration > 0 ? std::fmod(_time, duration) : 0;
            break;
        case DirectorWrapMode::None:
            // A time exactly at the end is still shown; only going past it stops. The return keeps
            // the evaluation below from running after the rewind.
            if (_time > duration) {
                Stop();
                return;
            }
            break;
    }
    if (_instance) _instance->Evaluate(_time, delta);
}

void PlayableDirector::OnDestroy() { Stop(); }

}  // namespace engine::timeline
