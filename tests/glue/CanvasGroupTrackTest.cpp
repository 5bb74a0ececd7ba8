/*
 * Drives a canvas group's alpha and two flags from timeline clips and checks what the group shows
 * at chosen times. Most tests write a small timeline as JSON, let a director bound to the group
 * play it, and compare the group with the expected values. The mixer tests go below the director:
 * they wire behaviours into a graph by hand and set the input weights directly. Throughout, the
 * group's own values from before playing are what fills uncovered time and what comes back when
 * the graph is torn down.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/EngineComponents.h"
#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TrackKinds.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "glue/CanvasGroupBehaviour.h"
#include "glue/CanvasGroupClip.h"
#include "glue/CanvasGroupMixerBehaviour.h"
#include "glue/CanvasGroupTrack.h"
#include "support/EngineFixture.h"
#include "support/FileText.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::timeline;
using engine::ui::CanvasGroup;
using game::CanvasGroupBehaviour;
using nlohmann::json;

namespace {

constexpr double FRAME = DEFAULT_FRAME_TIME;

// Serves both as a clip's template values and as an expected result. It is filled by position, so
// the order alpha, interactable, blocksRaycasts matters: swapping the two flags would still
// compile.
struct GroupValues {
    float alpha;
    bool interactable;
    bool blocksRaycasts;
};

// Alpha comes out of float blending and gets a tolerance; the flags are never blended, so they
// must match exactly.
void ExpectGroup(const CanvasGroup& g, GroupValues v, const std::string& what) {
    EXPECT_NEAR(g.alpha, v.alpha, 1e-4f) << what;
    EXPECT_EQ(g.interactable, v.interactable) << what;
    EXPECT_EQ(g.blocksRaycasts, v.blocksRaycasts) << what;
}

// A canvas group driven by a director through the game's registered track kind, the timelines
// read from a content folder of the test's own (or the game's, for the sample).
class CanvasGroupTrackTest : public testsupport::EngineFixture {
protected:
    // The components and the track kind are registered before any timeline is read, since the JSON
    // names its track by the type "CanvasGroupTrack".
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterEngineComponents();
        game::RegisterTimelineTracks();
        std::filesystem::create_directories(dir / "resources" / "Timelines");
        Assets::Get().SetContentRoot(dir.Path());
        SceneObject* screen = SceneObject::Create("screen");
        group = screen->AddComponent<CanvasGroup>();
        // The group's own values, as the screen lays it out.
        group->alpha = 0.3f;
        group->interactable = false;
        group->blocksRaycasts = true;
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Assets::Get().Clear();
    }

    // Times are in seconds. Eases default to 0, so in the timelines written here a blend comes
    // only from clips that overlap.
    struct ClipSpec {
        double start, duration;
        GroupValues values;
        double easeIn = 0, easeOut = 0;
    };
    // Writes one track named "Fade" and returns its resource path, which leaves out the
    // "resources" folder and the extension. Each call overwrites the same Test.json, so a test has
    // one written timeline at a time.
    std::string WriteTimeline(const std::vector<ClipSpec>& clips) {
        json c = json::array();
        for (const ClipSpec& s : clips)
            c.push_back({{"start", s.start},
                         {"duration", s.duration},
                         {"easeInDuration", s.easeIn},
                         {"easeOutDuration", s.easeOut},
                         {"template",
                          {{"alpha", s.values.alpha},
                           {"interactable", s.values.interactable},
                           {"blocksRaycasts", s.values.blocksRaycasts}}}});
        json doc = {{"tracks", {{{"name", "Fade"}, {"type", "CanvasGroupTrack"}, {"clips", c}}}}};
        testsupport::WriteText(dir / "resources" / "Timelines" / "Test.json", doc.dump());
        Assets::Get().SetContentRoot(dir.Path());
        return "Timelines/Test";
    }
    // The object stays inactive until the asset, playOnAwake and the binding are set, so
    // activation finds them all in place. The binding key "Fade" must equal the track's name in
    // the timeline, including the one in the game's content.
    PlayableDirector* Director(const std::string& timeline) {
        SceneObject* o = SceneObject::Create("director");
        o->SetActive(false);
        auto* d = o->AddComponent<PlayableDirector>();
        d->playableAsset = timeline;
        d->playOnAwake = false;
        d->SetBinding("Fade", &group->GetSceneObject());
        o->SetActive(true);
        return d;
    }
    // Shows time `t` at once.
    void ShowAt(PlayableDirector& d, double t) {
        d.SetTime(t);
        d.Evaluate();
    }

    testsupport::TempDir dir;
    CanvasGroup* group = nullptr;
};

// The clips cover 0.5 to 1 s and 2 to 2.5 s, so time 0 and 1.5 s lie in gaps. The first check runs
// straight after Play, with no frame stepped.
TEST_F(CanvasGroupTrackTest, OutsideAllClipsTheGroupShowsItsOwnValues) {
    PlayableDirector* d = Director(WriteTimeline({{0.5, 0.5, {1, true, false}}, {2, 0.5, {0.6, true, true}}}));
    d->Play();
    const GroupValues own{0.3f, false, true};
    ExpectGroup(*group, own, "before the first clip");
    ShowAt(*d, 0.75);
    ExpectGroup(*group, {1, true, false}, "inside the first clip");
    ShowAt(*d, 1.5);
    ExpectGroup(*group, own, "between the clips");
    ShowAt(*d, 2.25);
    ExpectGroup(*group, {0.6f, true, true}, "inside the second clip");
    // What the group was given while a clip counted is not taken for its own values.
    group->alpha = 0.9f;
    // The group's own alpha was remembered as 0.3 earlier, so the 0.9 written during the second
    // clip must be gone here.
    ShowAt(*d, 1.5);
    ExpectGroup(*group, own, "between the clips again");
}

// The clips run from 0 to 2 s and from 1 to 3 s, so they overlap from 1 to 2 s. At 1.25 s the
// second has a quarter of the weight: 0.75 * 0.2 + 0.25 * 0.8 = 0.35. At 2.5 s it is alone and its
// flags count again.
TEST_F(CanvasGroupTrackTest, HalfwayThroughACrossFadeAlphaIsTheWeightedMeanAndBothFlagsAreOff) {
    // Both clips let the group be used; the blend between them does not.
    PlayableDirector* d = Director(WriteTimeline({{0, 2, {0.2f, true, true}}, {1, 2, {0.8f, true, true}}}));
    d->Play();
    ShowAt(*d, 1.5);
    ExpectGroup(*group, {0.5f, false, false}, "halfway");
    ShowAt(*d, 1.25);
    ExpectGroup(*group, {0.75f * 0.2f + 0.25f * 0.8f, false, false}, "a quarter in");
    ShowAt(*d, 2.5);
    ExpectGroup(*group, {0.8f, true, true}, "after the fade");
}

TEST_F(CanvasGroupTrackTest, TearingTheGraphDownGivesBackTheValuesFromBeforeTheFirstFrame) {
    struct Case {
        const char* what;
        void (*end)(PlayableDirector&);
    };
    const Case cases[] = {
        {"stopped", [](PlayableDirector& d) { d.Stop(); }},
        {"played to its end without wrapping",
         [](PlayableDirector& d) {
             // Starts 0.01 s before the 1 s end, so the two frames run afterwards carry the
             // director past it.
             d.wrapMode = DirectorWrapMode::None;
             d.SetTime(0.99);
         }},
        {"its director destroyed", [](PlayableDirector& d) { Destroy(&d.GetSceneObject()); }},
    };
    std::string timeline = WriteTimeline({{0, 1, {0.7f, true, false}}});
    for (const Case& k : cases) {
        // One group serves all the cases, so its own values are set afresh before each director
        // starts.
        group->alpha = 0.3f;
        group->interactable = false;
        group->blocksRaycasts = true;
        PlayableDirector* d = Director(timeline);
        // The case that destroys the director leaves this reference empty, which keeps the
        // clean-up below from destroying the object twice.
        Ref<SceneObject> owner(&d->GetSceneObject());
        d->Play();
        loop.RunFrames(10);
        ExpectGroup(*group, {0.7f, true, false}, k.what);
        k.end(*d);
        loop.RunFrames(2);
        ExpectGroup(*group, {0.3f, false, true}, k.what);
        if (owner) Destroy(owner.Get());
        loop.RunFrames(1);
    }
}

// Alpha is the weighted sum of the inputs, with the group's own alpha weighted by 1 minus the
// total. Weights 0.25 and 0.5 give 0.05 + 0.5 + 0.25 * 0.5 = 0.675. The remainder is not clamped:
// two full inputs give 0.2 + 1 - 0.5 = 0.7. Flags come from an input in full, the later one
// winning; with no weight at all they are the group's own, and with only partial weights both are
// off.
TEST_F(CanvasGroupTrackTest, MixerBlendsItsInputsByWeightAndTreatsNearlyFullAndNearlyNoneAsSo) {
    struct Case {
        const char* what;
        // 1e-44f is above zero and 0.9999999f below one even as floats, so exact comparisons with
        // 0 and 1 would fail these rows.
        float w1, w2;
        GroupValues expected;
    };
    // Input 1: alpha 0.2, interactable, not blocking; input 2: alpha 1, not interactable, blocking.
    // The group's own: alpha 0.5, interactable, blocking.
    const Case cases[] = {
        {"no weight: the group's own", 0, 0, {0.5f, true, true}},
        {"a rounding residue counts as none", 1e-44f, 0, {0.5f, true, true}},
        {"a millionth is a weight", 1e-6f, 0, {0.5f, false, false}},
        {"first in full", 1, 0, {0.2f, true, false}},
        {"nearly full counts as full", 0.9999999f, 0, {0.2f, true, false}},
        {"second in full", 0, 1, {1, false, true}},
        {"both in full: the later one's flags", 1, 1, {0.2f + 1 - 0.5f, false, true}},
        {"one partly: own alpha fills the rest, flags off", 0.5f, 0, {0.35f, false, false}},
        {"a blend without a full input", 0.25f, 0.5f, {0.05f + 0.5f + 0.125f, false, false}},
        {"a full input beside a partial one", 1, 0.5f, {0.2f + 0.5f - 0.25f, true, false}},
    };
    for (const Case& k : cases) {
        // Set before the graph is evaluated, because the mixer takes the group's own values from
        // the group itself.
        group->alpha = 0.5f;
        group->interactable = true;
        group->blocksRaycasts = true;
        PlayableGraph graph;
        // Only what differs from the behaviour's defaults (alpha 1, both flags on) is set on the
        // two inputs.
        auto b1 = std::make_unique<CanvasGroupBehaviour>();
        b1->alpha = 0.2f;
        b1->blocksRaycasts = false;
        auto b2 = std::make_unique<CanvasGroupBehaviour>();
        b2->interactable = false;
        Playable& in1 = graph.Create(std::move(b1));
        Playable& in2 = graph.Create(std::move(b2));
        Playable& mixer = graph.Create(std::make_unique<game::CanvasGroupMixerBehaviour>(), 2);
        graph.Connect(in1, mixer, 0);
        graph.Connect(in2, mixer, 1);
        graph.AddOutput(mixer, group);
        mixer.SetInputWeight(0, k.w1);
        mixer.SetInputWeight(1, k.w2);
        graph.Evaluate(FrameData{});
        ExpectGroup(*group, k.expected, k.what);
        graph.Destroy();
        ExpectGroup(*group, {0.5f, true, true}, std::string(k.what) + ", torn down");
    }
}

TEST_F(CanvasGroupTrackTest, WithoutACanvasGroupBoundTheMixerLeavesEverythingAlone) {
    PlayableGraph graph;
    Playable& in = graph.Create(std::make_unique<CanvasGroupBehaviour>());
    Playable& mixer = graph.Create(std::make_unique<game::CanvasGroupMixerBehaviour>(), 1);
    graph.Connect(in, mixer, 0);
    SceneObject* other = SceneObject::Create("other");
    graph.AddOutput(mixer, other);  // an object, but no canvas group
    // At full weight the default clip would show alpha 1 and interactable, so a stray write to the
    // group would be noticed.
    mixer.SetInputWeight(0, 1);
    graph.Evaluate(FrameData{});
    graph.Destroy();
    ExpectGroup(*group, {0.3f, false, true}, "untouched");
}

// The template names only interactable, so alpha and blocksRaycasts must keep the behaviour's
// defaults.
TEST_F(CanvasGroupTrackTest, ClipValuesComeFromTheTemplateWithTheBehavioursDefaults) {
    const TrackKind* kind = TrackKinds::Get().Find("CanvasGroupTrack");
    ASSERT_TRUE(kind);
    std::vector<std::string> fields;
    for (auto& f : kind->clipFields) fields.push_back(f.name);
    EXPECT_EQ(fields, (std::vector<std::string>{"alpha", "interactable", "blocksRaycasts"}));
    EXPECT_EQ(kind->bindingTypeName, "engine::ui::CanvasGroup");

    json doc = {{"tracks",
                 {{{"name", "Fade"},
                   {"type", "CanvasGroupTrack"},
                   {"clips", {{{"start", 0}, {"duration", 1}, {"template", {{"interactable", false}}}}}}}}}};
    TimelineParse r = ParseTimeline(doc, "t.json");
    // The message is evaluated only on failure, when the list has a first entry to read.
    ASSERT_TRUE(r.problems.empty()) << r.problems[0];
    // Casting to a reference throws if the track kind made another type of clip, which fails the
    // test.
    auto& clip = dynamic_cast<const game::CanvasGroupClip&>(*r.asset->tracks[0]->clips[0].asset);
    EXPECT_FLOAT_EQ(clip.behaviourTemplate.alpha, 1);
    EXPECT_FALSE(clip.behaviourTemplate.interactable);
    EXPECT_TRUE(clip.behaviourTemplate.blocksRaycasts);
    // Each playing gets its own copy of the values.
    PlayableGraph graph;
    Playable& p = clip.CreatePlayable(graph, nullptr);
    ASSERT_TRUE(p.GetBehaviour<CanvasGroupBehaviour>());
    EXPECT_NE(p.GetBehaviour<CanvasGroupBehaviour>(), &clip.behaviourTemplate);
    EXPECT_FALSE(p.GetBehaviour<CanvasGroupBehaviour>()->interactable);
}

// The sample of the game's content: a group laid out hidden fades in, holds and fades out.
TEST_F(CanvasGroupTrackTest, SampleScreenFadeFadesAHiddenGroupInHoldsAndFadesItOut) {
    Assets::Get().SetContentRoot(RR_CONTENT_DIR);
    group->alpha = 0;
    group->interactable = false;
    group->blocksRaycasts = false;
    PlayableDirector* d = Director("Timelines/ScreenFade");
    d->Play();
    ASSERT_EQ(d->State(), PlayState::Playing);
    EXPECT_DOUBLE_EQ(d->Duration(), 3);
    struct Step {
        double time;
        GroupValues values;
    };
    // The fades last 0.5 s, so 0.25 s and 2.75 s are their midpoints.
    const float quarter = EaseValue(Ease::InOutSine, 0.5f);  // the fades' curve, halfway
    const Step steps[] = {
        {0, {0, false, false}},         {0.25, {quarter, false, false}}, {0.5, {1, true, true}},
        {1.5, {1, true, true}},         {2.75, {1 - quarter, false, false}},
        {3.0, {0, false, false}},       {3.5, {0, false, false}},
    };
    // Steps whole frames up to each time, with 1e-6 of slack for the rounding that adds up. The
    // check against the duration ends the loop at 3 s; without it the 3.5 s step could wait for
    // ever on a clock held at the end.
    for (const Step& s : steps) {
        while (d->GetTime() < s.time - 1e-6 && d->GetTime() < d->Duration()) loop.Step(FRAME);
        ExpectGroup(*group, s.values, "at " + std::to_string(s.time) + " s");
        if (s.time >= 3) loop.RunFrames(30);  // held at the end
    }
    // Reaching the end holds the last values without ending play, so the graph is torn down only
    // by the Stop that follows.
    EXPECT_EQ(d->State(), PlayState::Playing);
    d->Stop();
    ExpectGroup(*group, {0, false, false}, "stopped");
}

}  // namespace
