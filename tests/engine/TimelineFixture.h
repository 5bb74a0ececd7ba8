#pragma once
// Track kinds for timeline tests, and a content folder of their own.
//
//   ProbeTrack  binds a ProbeTarget; its clips (value) blend and extrapolate; its mixer writes
//               the weighted sum of its clips' values to the target and records every frame it
//               is evaluated with, and counts its tear-downs on the target.
//   PlainTrack  the same mixer, clips that neither blend nor extrapolate.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/timeline/Playable.h"
#include "engine/timeline/TrackKinds.h"
#include "support/EngineFixture.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace timelinetest {

class ProbeTarget : public engine::Component {
public:
    float value = -1;
    std::vector<double> times;                 // the times evaluated, in order
    std::vector<std::vector<float>> weights;  // the input weights of each evaluation
    int tornDown = 0;
};

class ProbeBehaviour : public engine::timeline::PlayableBehaviour {
public:
    float value = 0;
};

class ProbeMixer : public engine::timeline::PlayableBehaviour {
public:
    void ProcessFrame(engine::timeline::Playable& p, const engine::timeline::FrameData& frame,
                      engine::Object* binding) override {
        auto* target = dynamic_cast<ProbeTarget*>(binding);
        if (!target) return;
        _target = engine::Ref<ProbeTarget>(target);
        float sum = 0;
        std::vector<float> w;
        for (int i = 0; i < p.InputCount(); ++i) {
            w.push_back(p.GetInputWeight(i));
            sum += p.GetInputWeight(i) * p.GetInput(i)->GetBehaviour<ProbeBehaviour>()->value;
        }
        target->value = sum;
        target->times.push_back(frame.time);
        target->weights.push_back(std::move(w));
    }
    void OnPlayableDestroy(engine::timeline::Playable&) override {
        if (ProbeTarget* t = _target.Get()) ++t->tornDown;
    }

private:
    engine::Ref<ProbeTarget> _target;
};

template <engine::timeline::ClipCaps CAPS>
class ProbeClipOf : public engine::timeline::ClipAsset {
public:
    using Behaviour = ProbeBehaviour;
    ProbeBehaviour behaviourTemplate;
    engine::timeline::ClipCaps Caps() const override { return CAPS; }
    engine::timeline::Playable& CreatePlayable(engine::timeline::PlayableGraph& graph, engine::Object*) const override {
        return graph.Create(std::make_unique<ProbeBehaviour>(behaviourTemplate));
    }
};
using ProbeClip = ProbeClipOf<engine::timeline::ClipCaps::Blending | engine::timeline::ClipCaps::Extrapolation>;
using PlainClip = ProbeClipOf<engine::timeline::ClipCaps::None>;

class ProbeTrack : public engine::timeline::TrackAsset {
public:
    engine::timeline::Playable& CreateTrackMixer(engine::timeline::PlayableGraph& graph, engine::Object*,
                                                 int inputCount) const override {
        return graph.Create(std::make_unique<ProbeMixer>(), inputCount);
    }
};

inline void RegisterProbeTracks() {
    using engine::timeline::TrackKinds;
    TrackKinds::Get().Add<ProbeTrack, ProbeClip, ProbeTarget>("ProbeTrack").Field("value", &ProbeBehaviour::value);
    TrackKinds::Get().Add<ProbeTrack, PlainClip, ProbeTarget>("PlainTrack").Field("value", &ProbeBehaviour::value);
}

// An engine world with the probe kinds and a content folder of its own, where each test
// writes the timelines it plays (content/resources/Timelines/NAME.json).
class TimelineFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterProbeTracks();
        std::filesystem::create_directories(dir / "resources" / "Timelines");
        engine::Assets::Get().SetContentRoot(dir.Path());
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::Assets::Get().Clear();
    }
    // Writes a timeline and points the asset layer at the folder again, so it is read afresh.
    std::string WriteTimeline(const std::string& name, const nlohmann::json& doc) {
        testsupport::WriteText(dir / "resources" / "Timelines" / (name + ".json"), doc.dump(2));
        engine::Assets::Get().SetContentRoot(dir.Path());
        return "Timelines/" + name;
    }
    // One ProbeTrack "Main" with clips given as {start, duration, value}.
    static nlohmann::json ProbeTimeline(const std::vector<std::array<double, 3>>& clips) {
        nlohmann::json c = nlohmann::json::array();
        for (auto& [start, duration, value] : clips)
            c.push_back({{"start", start}, {"duration", duration}, {"template", {{"value", value}}}});
        return {{"tracks", {{{"name", "Main"}, {"type", "ProbeTrack"}, {"clips", c}}}}};
    }

    testsupport::TempDir dir;
};

}  // namespace timelinetest
