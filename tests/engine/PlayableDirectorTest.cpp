/*
 * Checks how a PlayableDirector runs a timeline: when it evaluates, what pausing, stopping and
 * reaching the end do to its clock and graph, and how its tracks find their objects. The fixture
 * writes a one-second probe timeline and makes one target. A director, made in code or loaded from
 * scene data, plays the timeline on a ProbeTarget, which records the times, weights and value it
 * is handed and counts teardowns. The tests step the frame loop by hand and compare those records
 * with the director's own time and state.
 */
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/data/SceneData.h"
#include "engine/timeline/PlayableDirector.h"
#include "support/LogCapture.h"
#include "TimelineFixture.h"

using namespace engine;
using namespace engine::timeline;
using nlohmann::json;
using timelinetest::ProbeTarget;

namespace {

constexpr double FRAME = DEFAULT_FRAME_TIME;

// Each test gets its own fixture, so the target's records start empty and need clearing only where
// one test plays several directors.
class PlayableDirectorTest : public timelinetest::TimelineFixture {
protected:
    void SetUp() override {
        TimelineFixture::SetUp();
        data::ComponentRegistry::Get().Add<ProbeTarget>("ProbeTarget");
        RegisterTimelineComponents();
        // One second: value 1 over its first half, 3 over its second half.
        path = WriteTimeline("Probe", ProbeTimeline({{{0, 0.5, 1}}, {{0.5, 0.5, 3}}}));
        target = SceneObject::Create("screen")->AddComponent<ProbeTarget>();
    }

    // A director made in code: not playing on awake, its track bound to the target.
    PlayableDirector* MakeDirector(DirectorWrapMode wrap = DirectorWrapMode::Hold) {
        SceneObject* o = SceneObject::Create("director");
        // Inactive while it is being filled in, so the director comes to life at SetActive(true)
        // below with its asset, wrap mode and binding all in place.
        o->SetActive(false);
        auto* d = o->AddComponent<PlayableDirector>();
        d->playableAsset = path;
        d->playOnAwake = false;
        d->wrapMode = wrap;
        // Bindings are keyed by track name and hold the object; the director then looks for the
        // ProbeTarget on it and warns when there is none.
        d->SetBinding("Main", &target->GetSceneObject());
        o->SetActive(true);
        return d;
    }

    std::string path;
    ProbeTarget* target = nullptr;
};

TEST_F(PlayableDirectorTest, PlayShowsTimeZeroAtOnceThenAdvancesOncePerFrameByTheFrameClock) {
    PlayableDirector* d = MakeDirector();
    d->Play();
    EXPECT_EQ(d->State(), PlayState::Playing);
    ASSERT_EQ(target->times.size(), 1u);
    EXPECT_DOUBLE_EQ(target->times[0], 0);
    EXPECT_FLOAT_EQ(target->value, 1);

    loop.RunFrames(3);
    // Frames of any length, with or without physics steps in them: one evaluation each.
    loop.Step(0.1);
    loop.Step(0.005);
    // One evaluation from Play, three from RunFrames and one for each Step make six, so index 3 is
    // the last default frame and 4 and 5 are the odd ones.
    ASSERT_EQ(target->times.size(), 6u);
    EXPECT_NEAR(target->times[3], 3 * FRAME, 1e-6);
    EXPECT_NEAR(target->times[4], 3 * FRAME + 0.1, 1e-6);
    EXPECT_NEAR(target->times[5], 3 * FRAME + 0.105, 1e-6);
    EXPECT_NEAR(d->GetTime(), 3 * FRAME + 0.105, 1e-6);

    loop.RunFor(0.5);  // into the second clip
    EXPECT_FLOAT_EQ(target->value, 3);
    EXPECT_EQ(target->weights.back(), (std::vector<float>{0, 1}));
}

// The order within a frame matters here: Play comes in Update and the director advances in
// LateUpdate, so without a guard in the director the same frame would record FRAME right after 0.
TEST_F(PlayableDirectorTest, PlayedDuringAFrameDoesNotAlsoAdvanceInIt) {
    PlayableDirector* d = MakeDirector();
    struct Starter : Component {
        PlayableDirector* director = nullptr;
        void Update() override {
            if (director) director->Play();
            director = nullptr;
        }
    };
    loop.RunFrames(2);
    SceneObject::Create("starter")->AddComponent<Starter>()->director = d;
    loop.RunFrames(1);  // Start, then Update plays it: time 0 shown, LateUpdate leaves it
    EXPECT_EQ(target->times, std::vector<double>{0});
    loop.RunFrames(1);
    ASSERT_EQ(target->times.size(), 2u);
    EXPECT_NEAR(target->times[1], FRAME, 1e-6);
}

TEST_F(PlayableDirectorTest, PauseKeepsTheTimeAndTheGraphUntilResumed) {
    PlayableDirector* d = MakeDirector();
    d->Play();
    loop.RunFrames(6);
    d->Pause();
    EXPECT_EQ(d->State(), PlayState::Paused);
    std::size_t evaluated = target->times.size();
    loop.RunFrames(6);
    EXPECT_EQ(target->times.size(), evaluated);
    EXPECT_NEAR(d->GetTime(), 6 * FRAME, 1e-6);
    EXPECT_NE(d->Instance(), nullptr);
    EXPECT_EQ(target->tornDown, 0);

    d->Resume();
    loop.RunFrames(6);
    // The six paused frames are not caught up: 6 played before and 6 after give 12, not 18.
    EXPECT_NEAR(d->GetTime(), 12 * FRAME, 1e-6);
    // Play on a paused director resumes it too, from where it was.
    d->Pause();
    d->Play();
    loop.RunFrames(1);
    // A fresh start would give 1 * FRAME and a teardown; 13 * FRAME with none shows that the old
    // graph went on.
    EXPECT_NEAR(d->GetTime(), 13 * FRAME, 1e-6);
    EXPECT_EQ(target->tornDown, 0);
}

TEST_F(PlayableDirectorTest, StopTearsTheGraphDownAndPlayStartsAFreshOneFromZero) {
    PlayableDirector* d = MakeDirector();
    d->Play();
    loop.RunFrames(40);
    d->Stop();
    EXPECT_EQ(d->State(), PlayState::Stopped);
    // Unlike Pause, Stop gives up the graph and the position: the instance is null, the target was
    // told once and the time reads 0.
    EXPECT_EQ(d->Instance(), nullptr);
    EXPECT_EQ(target->tornDown, 1);
    EXPECT_DOUBLE_EQ(d->GetTime(), 0);
    std::size_t evaluated = target->times.size();
    loop.RunFrames(3);
    EXPECT_EQ(target->times.size(), evaluated);

    d->Play();
    EXPECT_DOUBLE_EQ(target->times.back(), 0);
    EXPECT_FLOAT_EQ(target->value, 1);
    d->Stop();
    d->Stop();  // twice: nothing more to tear down
    EXPECT_EQ(target->tornDown, 2);
}

// The clock runs 1.25 s on a one-second timeline: Hold clamps to 1.0 and goes on playing, Loop
// wraps to 1.25 - 1 = 0.25, and None stops, which resets the time to 0 and tears the graph down.
TEST_F(PlayableDirectorTest, AtTheEndTheWrapModeHoldsLoopsOrStops) {
    struct Case {
        const char* what;
        DirectorWrapMode wrap;
        PlayState state;
        double time;
        int tornDown;
    };
    const Case cases[] = {
        {"hold", DirectorWrapMode::Hold, PlayState::Playing, 1.0, 0},
        {"loop", DirectorWrapMode::Loop, PlayState::Playing, 0.25, 0},
        {"none", DirectorWrapMode::None, PlayState::Stopped, 0.0, 1},
    };
    for (const Case& k : cases) {
        // The cases share the target, and destroying the previous case's director tears down any
        // graph it still had, so the records start over.
        target->tornDown = 0;
        target->times.clear();
        PlayableDirector* d = MakeDirector(k.wrap);
        d->Play();
        loop.RunFor(1.25);
        EXPECT_EQ(d->State(), k.state) << k.what;
        EXPECT_NEAR(d->GetTime(), k.time, 1e-4) << k.what;
        EXPECT_EQ(target->tornDown, k.tornDown) << k.what;
        for (double t : target->times) {
            EXPECT_GE(t, 0) << k.what;
            EXPECT_LE(t, 1.0) << k.what;
        }
        if (k.wrap != DirectorWrapMode::None) {
            EXPECT_NEAR(target->times.back(), k.time, 1e-4) << k.what;
        }
        // A held or looping director would go on driving the shared target in the next case; the
        // frame lets the destruction take effect.
        Destroy(&d->GetSceneObject());
        loop.RunFrames(1);
    }
}

TEST_F(PlayableDirectorTest, DestroyingTheDirectorTearsItsGraphDown) {
    PlayableDirector* d = MakeDirector();
    d->Play();
    loop.RunFrames(2);
    Destroy(&d->GetSceneObject());
    loop.RunFrames(1);
    EXPECT_EQ(target->tornDown, 1);
}

TEST_F(PlayableDirectorTest, SceneDataPlaysOnAwakeWithItsTracksBoundById) {
    // Braces follow nlohmann's rule: a list whose items are all pairs starting with a string
    // becomes an object, any other an array. One pair of braces too many or too few changes the
    // document's shape.
    json doc = {{"objects",
                 {{{"id", "panel"}, {"name", "Panel"}, {"components", {{{"type", "ProbeTarget"}}}}},
                  {{"id", "director"},
                   {"name", "Director"},
                   {"components",
                    {{{"type", "PlayableDirector"},
                      {"fields",
                       {{"playableAsset", path},
                        {"wrapMode", 1},
                        {"bindings", {{{"track", "Main"}, {"object", {{"ref", "panel"}}}}}}}}}}}},
                  {{"id", "idle"},
                   {"components",
                    {{{"type", "PlayableDirector"}, {"fields", {{"playableAsset", path}, {"playOnAwake", false}}}}}}}}}};
    data::SceneData parsed = data::ParseSceneData(doc, "timeline.scene.json");
    ASSERT_TRUE(parsed.problems.empty()) << parsed.problems[0];
    data::InstantiateResult r = data::Instantiate(parsed, World::Get().ActiveScene());
    ASSERT_TRUE(r.problems.empty()) << r.problems[0];
    auto* panel = r.roots[0]->GetComponent<ProbeTarget>();
    auto* director = r.roots[1]->GetComponent<PlayableDirector>();
    auto* idle = r.roots[2]->GetComponent<PlayableDirector>();
    EXPECT_EQ(director->wrapMode, DirectorWrapMode::Loop);
    EXPECT_EQ(director->State(), PlayState::Playing);
    EXPECT_EQ(idle->State(), PlayState::Stopped);
    // Recorded before any frame is run: waking the director during Instantiate already plays it
    // and evaluates time 0.
    EXPECT_EQ(panel->times, std::vector<double>{0});
    loop.RunFor(1.5);
    EXPECT_NEAR(director->GetTime(), 0.5, 1e-4);
    EXPECT_EQ(idle->Instance(), nullptr);

    // Written back, the binding names the same object.
    json written = data::WriteSceneData(r.roots);
    json bindings = written["objects"][1]["components"][0]["fields"]["bindings"];
    EXPECT_EQ(bindings[0]["track"], "Main");
    EXPECT_EQ(bindings[0]["object"]["ref"], written["objects"][0]["id"]);
}

TEST_F(PlayableDirectorTest, BindingProblemsAreReportedAndTheTrackPlaysUnbound) {
    testsupport::LogCapture log;
    PlayableDirector* d = MakeDirector();
    // 'Missing' leads to no track, and the next binding replaces the one MakeDirector gave 'Main',
    // so nothing drives the target and its records stay empty.
    d->SetBinding("Missing", &target->GetSceneObject());
    SceneObject* plain = SceneObject::Create("plain");
    d->SetBinding("Main", plain);
    d->Play();
    EXPECT_EQ(d->State(), PlayState::Playing);
    EXPECT_TRUE(log.Contains("binds track 'Missing', which timeline '" + path + "' does not have", spdlog::level::warn));
    EXPECT_TRUE(log.Contains("binds track 'Main' to 'plain', which has no timelinetest::ProbeTarget", spdlog::level::warn));
    loop.RunFrames(3);
    EXPECT_TRUE(target->times.empty());

    // A bound object destroyed while it plays: the mixer is handed nothing.
    d->Stop();
    d->SetBinding("Main", &target->GetSceneObject());
    d->Play();
    // Once the frames have run, target points at a destroyed component, so the test asks only the
    // director from here on.
    Destroy(&target->GetSceneObject());
    loop.RunFrames(3);
    EXPECT_EQ(d->State(), PlayState::Playing);
}

TEST_F(PlayableDirectorTest, TimelineThatCannotBeLoadedDoesNotPlay) {
    testsupport::LogCapture log;
    PlayableDirector* d = MakeDirector();
    // Changed after the director is awake: the name is read when Play is called.
    d->playableAsset = "Timelines/Nope";
    d->Play();
    EXPECT_EQ(d->State(), PlayState::Stopped);
    EXPECT_TRUE(log.Contains("the director on 'director' cannot play timeline 'Timelines/Nope'", spdlog::level::err));
    d->playableAsset.clear();
    d->Play();
    EXPECT_TRUE(log.Contains("the director on 'director' has no timeline to play", spdlog::level::err));
    loop.RunFrames(2);
    EXPECT_EQ(d->State(), PlayState::Stopped);
}

}  // namespace
