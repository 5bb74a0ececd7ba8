#pragma once
// PlayableDirector: plays a timeline on a scene object. It loads its timeline (a resource
// path), binds each track to a scene object (bindings by track name, {"ref": "<object id>"} in
// scene data, as other references), builds the timeline's graph and evaluates it once a frame
// on the frame clock, in LateUpdate, so what a timeline writes wins over what updates and
// frame tweens wrote earlier in the frame.
//
//   Play     builds the graph (loading the timeline and resolving the bindings) and shows time
//            0 at once; every later frame advances by the frame's time. Resumes when paused;
//            does nothing while playing.
//   Pause    keeps the graph and the time; nothing is evaluated until Resume (or Play).
//   Stop     destroys the graph (its mixers put back what they changed) and rewinds to 0.
//
// At the end of the timeline the wrap mode decides: Hold keeps showing the end, Loop starts
// again from the time past the end, None stops (as Stop). A director that is disabled or whose
// object is inactive does not advance; one destroyed stops. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/data/FieldCodec.h"
#include "engine/timeline/TimelineInstance.h"

namespace engine::timeline {

enum class DirectorWrapMode : std::int32_t { Hold = 0, Loop = 1, None = 2 };
enum class PlayState { Stopped, Playing, Paused };

// One track bound to a scene object: {"track": "Fade", "object": {"ref": "screen"}}.
struct TrackBinding {
    std::string track;
    Ref<SceneObject> object;
};

class PlayableDirector : public Component {
public:
    std::string playableAsset;  // resource path of the timeline ("Timelines/ScreenFade")
    bool playOnAwake = true;
    DirectorWrapMode wrapMode = DirectorWrapMode::Hold;
    std::vector<TrackBinding> bindings;

    void Play();
    void Pause();
    void Resume();
    void Stop();
    // Shows the current time at once (a playing director also does so every frame).
    void Evaluate();

    PlayState State() const { return _state; }
    bool IsPlaying() const { return _state == PlayState::Playing; }
    // The time shown, seconds from the timeline's start.
    double GetTime() const { return _time; }
    // Moves the time shown; takes effect at the next evaluation.
    void SetTime(double time) { _time = time; }
    // The timeline's duration; 0 while it is not loaded.
    double Duration() const;
    // Binds a track by code; takes effect when the graph is next built.
    void SetBinding(const std::string& track, SceneObject* object);
    // The live graph while playing or paused, else nullptr.
    TimelineInstance* Instance() const { return _instance.get(); }

    static void Describe();

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    bool Build();
    void Advance();

    std::shared_ptr<const TimelineAsset> _asset;
    std::unique_ptr<TimelineInstance> _instance;
    PlayState _state = PlayState::Stopped;
    double _time = 0;
    std::uint64_t _playFrame = 0;  // the frame Play showed time 0 in: it does not advance again
};

// Registers the timeline's components for scene data.
void RegisterTimelineComponents();

}  // namespace engine::timeline

namespace engine::data {

template <>
struct FieldCodec<timeline::TrackBinding> {
    static bool Read(const Json& j, timeline::TrackBinding& out, ReadContext& ctx) {
        if (!j.is_object() || !j.contains("track") || !j["track"].is_string() || !j.contains("object")) return false;
        out.track = j["track"].get<std::string>();
        return FieldCodec<Ref<SceneObject>>::Read(j["object"], out.object, ctx);
    }
    static Json Write(const timeline::TrackBinding& b, WriteContext& ctx) {
        return Json{{"track", b.track}, {"object", FieldCodec<Ref<SceneObject>>::Write(b.object, ctx)}};
    }
};

}  // namespace engine::data
