/*
 * Checks how an Animator turns a controller's keyed motions into a pose matrix, and how
 * MotionTrack interpolates between keys. The fixture writes small JSON controllers into a
 * temporary content root; the tests then drive an Animator through Play() or through triggers and
 * read the result by pushing points through PoseMatrix(). Play() jumps straight to a state and
 * time, so it serves for exact poses, while SetTrigger() goes through a transition and its blend.
 * Evaluate() takes a pending transition with no time passing, and the loop supplies the time that
 * blends need. The track tests at the end need neither files nor a scene.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Random.h"
#include "engine/data/Assets.h"
#include "engine/render/Animator.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// "Bob" loops up and down (keys at 0 and 0.5 only, so its way down runs across the end of the
// cycle); "Tip" tips 90 degrees about a pivot one metre below the middle; "Still" has no motion.
constexpr const char* BOB = R"({
  "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Stop", "type": "trigger"}],
  "entry": "Bob",
  "states": [
    {"name": "Bob", "duration": 1, "loop": true,
     "motion": {"position": [[0, 0, 0, 0], [0.5, 0, 1, 0]]},
     "transitions": [{"to": "Tip", "conditions": [{"parameter": "Go", "mode": "trigger"}]}]},
    {"name": "Tip", "duration": 1, "loop": false, "blend": 0.5,
     "motion": {"pivot": [0, -1, 0], "rotation": [[0, 0, 0, 0], [1, 90, 0, 0]]},
     "transitions": [{"to": "Still", "conditions": [{"parameter": "Stop", "mode": "trigger"}], "blend": 0}]},
    {"name": "Still", "duration": 1, "loop": true}]})";

// Three ways of choosing a blend time: the default, the target state's, the transition's.
constexpr const char* BLENDS = R"({
  "parameters": [{"name": "ToPlain", "type": "trigger"}, {"name": "ToSlow", "type": "trigger"},
                 {"name": "ToSlowQuickly", "type": "trigger"}, {"name": "Back", "type": "trigger"}],
  "entry": "Up",
  "states": [
    {"name": "Up", "duration": 1, "loop": true, "motion": {"position": [[0, 0, 1, 0]]},
     "transitions": [{"to": "Plain", "conditions": [{"parameter": "ToPlain", "mode": "trigger"}]},
                     {"to": "Slow", "conditions": [{"parameter": "ToSlow", "mode": "trigger"}]},
                     {"to": "Slow", "conditions": [{"parameter": "ToSlowQuickly", "mode": "trigger"}],
                      "blend": 0.3}]},
    {"name": "Plain", "duration": 1, "loop": true},
    {"name": "Slow", "duration": 1, "loop": true, "blend": 0.8,
     "transitions": [{"to": "Up", "conditions": [{"parameter": "Back", "mode": "trigger"}]}]}]})";

// Files have to be in place before a test names a controller. "Animators/Bob" is the file
// resources/Animators/Bob.json under the content root, so a test may add its own with Write() and
// load it the same way.
class AnimatorPoseTest : public testsupport::EngineFixture {
protected:
    // gtest builds a new fixture object for each test, and this member is destroyed only after
    // TearDown(), so the folder is still held while the assets are being cleared.
    testsupport::TempDir dir;

    void SetUp() override {
        EngineFixture::SetUp();
        // An ofstream does not create missing folders, so this comes before the first Write().
        std::filesystem::create_directories(dir / "resources/Animators");
        Write("Bob", BOB);
        Write("Blends", BLENDS);
        Assets::Get().SetContentRoot(dir.Path());
    }
    void TearDown() override {
        Assets::Get().Clear();
        EngineFixture::TearDown();
    }
    // The stream is a temporary, closed and flushed at the end of the statement, so the whole text
    // is on disk when Write() returns. An existing file of that name is replaced.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / ("resources/Animators/" + name + ".json")) << text;
    }
    // An offset of 0 makes a pose depend on the state's time alone, which the exact expectations
    // rely on. A negative offset asks for a phase derived from the position, so the node is placed
    // before the component is added.
    static Animator* Make(const std::string& controller, float cycleOffset = 0, Vec3 at = VEC3_ZERO) {
        auto* o = SceneObject::Create("figure");
        o->GetNode().SetPosition(at);
        auto* a = o->AddComponent<Animator>();
        a->controller = controller;
        a->cycleOffset = cycleOffset;
        return a;
    }
    // The w of 1 lets the matrix's translation act on the point. The result is in the figure's
    // local space: where the node stands is not part of it.
    static Vec3 Apply(const Animator& a, const Vec3& p) { return Vec3(a.PoseMatrix() * Vec4(p, 1.0f)); }
    static void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }
    // Comparing the origin alone would miss a turn about it. Three points that are not on one line
    // pin down a rotation and a translation together.
    static void ExpectSamePose(const Animator& a, const Animator& b, float tolerance = 1e-4f) {
        for (Vec3 p : {Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(0.3f, -0.9f, 0.2f)})
            ExpectNear(Apply(a, p), Apply(b, p), tolerance);
    }
};

TEST_F(AnimatorPoseTest, PoseAtKeysBetweenThemAndAcrossTheLoop) {
    // `time` is a fraction of the state's cycle, as Play() takes it.
    struct Case {
        const char* state;
        float time;
        Vec3 point, expected;
    };
    // Sine and cosine of 45 degrees. Halfway through "Tip" the easing is also at its half, so the
    // 90 degree turn stands at 45: a point 2 m above the pivot at y = -1 ends at y = -1 + 2 * s45
    // and z = 2 * s45.
    const float s45 = 0.70710678f;
    // The eased share of a segment here is 3s² - 2s³. At time 0.125, s is 0.125 / 0.5 = 0.25,
    // giving 0.1875 - 0.03125 = 0.15625. Time 0.875 is s = 0.75 on the way down, giving 1 -
    // 0.84375, the same height.
    const Case cases[] = {
        {"Bob", 0.0f, VEC3_ZERO, {0, 0, 0}},
        {"Bob", 0.5f, VEC3_ZERO, {0, 1, 0}},
        {"Bob", 0.25f, VEC3_ZERO, {0, 0.5f, 0}},
        {"Bob", 0.125f, VEC3_ZERO, {0, 0.15625f, 0}},  // eased: a straight line would give 0.25
        {"Bob", 0.75f, VEC3_ZERO, {0, 0.5f, 0}},       // on the way down, past the last key
        {"Bob", 0.875f, VEC3_ZERO, {0, 0.15625f, 0}},
        {"Bob", 1.25f, VEC3_ZERO, {0, 0.5f, 0}},  // a time past the cycle wraps
        // The pivot stays put and the top swings over it: 2 m above the pivot, then 2 m ahead.
        {"Tip", 0.0f, {0, 1, 0}, {0, 1, 0}},
        {"Tip", 1.0f, {0, -1, 0}, {0, -1, 0}},
        {"Tip", 1.0f, {0, 1, 0}, {0, -1, 2}},
        {"Tip", 0.5f, {0, 1, 0}, {0, -1 + 2 * s45, 2 * s45}},
        {"Still", 0.3f, {0.5f, 1, 2}, {0.5f, 1, 2}},
    };
    Animator* a = Make("Animators/Bob");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " at " << c.time);
        // Play() does not blend, so one Animator can run the whole table without a row's pose
        // leaking into the next.
        a->Play(c.state, c.time);
        ExpectNear(Apply(*a, c.point), c.expected);
    }
}

TEST_F(AnimatorPoseTest, CycleOffsetShiftsOnlyThePose) {
    // The offset is added when the pose is sampled: 0.5 + 0.25 = 0.75, halfway down again.
    // NormalizedTime() must stay at 0.5.
    Animator* a = Make("Animators/Bob", 0.25f);
    a->Play("Bob", 0.5f);
    ExpectNear(Apply(*a, VEC3_ZERO), {0, 0.5f, 0});  // 0.75 of the cycle
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.5f);
}

TEST_F(AnimatorPoseTest, PhaseFromThePositionIsStableAndLeavesTheSimulationAlone) {
    // Notes the first value that seed 9 gives, then seeds again. If choosing a phase drew from the
    // shared generator, the last line of the test would see a later value.
    Random::InitState(9);
    float expected = Random::Value();
    Random::InitState(9);
    Animator* a = Make("Animators/Bob", -1, {3, 0, 7});
    Animator* twin = Make("Animators/Bob", -1, {3, 0, 7});
    Animator* other = Make("Animators/Bob", -1, {5, 0, 7});
    // Read after Make() has placed the node, so a change from here on would mean that showing a
    // pose had written to the node.
    std::uint64_t version = a->GetNode().PoseVersion();
    for (Animator* x : {a, twin, other}) x->Play("Bob", 0.1f);
    ExpectSamePose(*a, *twin);
    EXPECT_GT(glm::abs(Apply(*a, VEC3_ZERO).y - Apply(*other, VEC3_ZERO).y), 1e-3f);
    EXPECT_EQ(a->GetNode().PoseVersion(), version);
    EXPECT_EQ(a->GetNode().Position(), Vec3(3, 0, 7));
    // Moving the figure later keeps the phase it first showed.
    Vec3 before = Apply(*a, VEC3_ZERO);
    a->GetNode().SetPosition({40, 0, -2});
    a->Play("Bob", 0.1f);
    ExpectNear(Apply(*a, VEC3_ZERO), before);
    EXPECT_EQ(Random::Value(), expected);
}

TEST_F(AnimatorPoseTest, TriggerBlendsFromTheOldPoseWithoutSnapping) {
    Animator* a = Make("Animators/Bob");
    Animator* reference = Make("Animators/Bob");
    a->Play("Bob", 0.5f);  // 1 m up
    a->SetTrigger("Go");
    // No time passes here, so the state has already changed while the blend is still at its very
    // start.
    a->Evaluate();
    ASSERT_EQ(a->CurrentState(), "Tip");
    ExpectNear(Apply(*a, VEC3_ZERO), {0, 1, 0});  // still where Bob left it
    loop.RunFor(0.25);
    // Halfway through the 0.5 s blend. Bob's share comes from 1 m up and Tip has hardly moved the
    // origin yet, so the height should be near 0.5; a snap would put it near 0.
    Vec3 mid = Apply(*a, VEC3_ZERO);
    EXPECT_GT(mid.y, 0.2f);
    EXPECT_LT(mid.y, 0.8f);
    loop.RunFor(0.3);  // past the state's 0.5 s blend
    // The reference jumps to the same moment of "Tip", giving the pose with no blend in it.
    reference->Play("Tip", a->NormalizedTime());
    ExpectSamePose(*a, *reference);

    // A transition with a zero blend snaps.
    a->SetTrigger("Stop");
    a->Evaluate();
    // "Tip" is more than halfway through its turn by now and would hold this point well below 1,
    // so finding it unmoved shows that nothing of the old pose is left.
    ExpectNear(Apply(*a, {0, 1, 0}), {0, 1, 0});
}

TEST_F(AnimatorPoseTest, BlendTimeComesFromTheTransitionElseTheStateElseTheDefault) {
    struct Case {
        const char* trigger;
        float seconds;
    };
    // "Up" holds the origin at y = 1 and the targets have no motion, so a height above 0 means the
    // blend is still running. It must be so at 80 % of the expected time and over 0.05 s after its
    // end. "ToSlowQuickly" would fail the second check if the target's 0.8 s won over the
    // transition's 0.3 s.
    for (Case c :
         {Case{"ToPlain", Animator::DEFAULT_BLEND}, Case{"ToSlow", 0.8f}, Case{"ToSlowQuickly", 0.3f}}) {
        SCOPED_TRACE(c.trigger);
        Animator* a = Make("Animators/Blends");
        a->SetTrigger(c.trigger);
        loop.RunFor(c.seconds * 0.8);
        EXPECT_GT(Apply(*a, VEC3_ZERO).y, 1e-3f) << "finished blending early";
        loop.RunFor(c.seconds * 0.2 + 0.05);
        ExpectNear(Apply(*a, VEC3_ZERO), VEC3_ZERO);
    }
}

TEST_F(AnimatorPoseTest, ChangeDuringABlendStartsFromTheBlendedPose) {
    Animator* a = Make("Animators/Blends");
    a->SetTrigger("ToSlow");
    loop.RunFor(0.3);
    Vec3 between = Apply(*a, VEC3_ZERO);
    // Without a pose clearly between the two ends, the check after the second trigger could not
    // tell a blend from a jump.
    ASSERT_GT(between.y, 0.05f);
    ASSERT_LT(between.y, 0.95f);
    a->SetTrigger("Back");
    a->Evaluate();
    ASSERT_EQ(a->CurrentState(), "Up");
    ExpectNear(Apply(*a, VEC3_ZERO), between);  // no jump back to either end
    loop.RunFor(Animator::DEFAULT_BLEND + 0.05);
    ExpectNear(Apply(*a, VEC3_ZERO), {0, 1, 0});
    a->Play("Slow");  // a jump does not blend
    ExpectNear(Apply(*a, VEC3_ZERO), VEC3_ZERO);
}

TEST_F(AnimatorPoseTest, NoMotionGivesTheIdentity) {
    testsupport::LogCapture log;
    Animator* none = Make("");
    Animator* missing = Make("Animators/Nope");
    Animator* still = Make("Animators/Bob");
    still->Play("Still", 0.5f);
    // Compared exactly, not within a tolerance: no controller, one that cannot be found and a
    // state without motion must all leave the figure untouched.
    for (Animator* a : {none, missing, still}) EXPECT_EQ(a->PoseMatrix(), Mat4(1.0f));
}

TEST_F(AnimatorPoseTest, MalformedMotionIsReportedAndThatStateHasNone) {
    struct Case {
        const char* name;
        const char* motion;
        const char* says;
    };
    // Key times are fractions of the cycle and must strictly increase, so "Twice" is refused as
    // well as "Backwards". One bad entry drops the state's whole motion: the "Pivot" row has a
    // valid position key that would otherwise lift the figure by 1.
    const Case cases[] = {
        {"ShortRow", R"({"position": [[0, 1, 2]]})", "row 0 is not [t, x, y, z]"},
        {"Text", R"({"scale": [[0, 1, "a", 1]]})", "row 0 is not [t, x, y, z]"},
        {"Late", R"({"position": [[0, 0, 0, 0], [1.5, 0, 1, 0]]})", "outside 0..1"},
        {"Backwards", R"({"rotation": [[0.5, 0, 0, 0], [0.2, 0, 9, 0]]})", "does not come after"},
        {"Twice", R"({"rotation": [[0.5, 0, 0, 0], [0.5, 0, 9, 0]]})", "does not come after"},
        {"Empty", R"({"position": []})", "non-empty array"},
        {"Misspelt", R"({"postion": [[0, 0, 1, 0]]})", "unknown motion entry \"postion\""},
        {"Pivot", R"({"pivot": [0, 1], "position": [[0, 0, 1, 0]]})", "\"pivot\" must be [x, y, z]"},
        {"NotObject", R"([[0, 0, 1, 0]])", "must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The motion text is pasted in as a bare JSON value, so the file still parses and only the
        // motion is at fault.
        Write(c.name,
              std::string(R"({"parameters": [{"name": "Go", "type": "trigger"}], "entry": "A", "states": [
            {"name": "A", "duration": 1, "loop": true, "motion": )") +
                  c.motion + R"(,
             "transitions": [{"to": "B", "conditions": [{"parameter": "Go", "mode": "trigger"}]}]},
            {"name": "B", "duration": 1, "loop": true, "motion": {"position": [[0, 0, 2, 0]]}}]})");
        // Starts before the Animator exists, so a message is caught whenever the controller gets
        // loaded.
        testsupport::LogCapture log;
        Animator* a = Make(std::string("Animators/") + c.name);
        EXPECT_EQ(a->PoseMatrix(), Mat4(1.0f));
        EXPECT_TRUE(log.Contains(std::string("animator controller 'Animators/") + c.name + "' state 'A'"));
        EXPECT_TRUE(log.Contains(c.says));
        // The rest of the controller is untouched.
        a->SetTrigger("Go");
        a->Evaluate();
        EXPECT_EQ(a->CurrentState(), "B");
        // Long enough for the default blend into "B" to finish; a DEFAULT_BLEND well above 0.5 s
        // would break the next check.
        loop.RunFor(0.5);
        ExpectNear(Apply(*a, VEC3_ZERO), {0, 2, 0});
    }
}

TEST_F(AnimatorPoseTest, NegativeBlendIsReportedAndTheDefaultUsed) {
    Write("BadBlend", R"({"parameters": [{"name": "Go", "type": "trigger"}], "entry": "A", "states": [
        {"name": "A", "duration": 1, "loop": true, "motion": {"position": [[0, 0, 1, 0]]},
         "transitions": [{"to": "B", "blend": -2, "conditions": [{"parameter": "Go", "mode": "trigger"}]}]},
        {"name": "B", "duration": 1, "loop": true}]})");
    testsupport::LogCapture log;
    Animator* a = Make("Animators/BadBlend");
    a->SetTrigger("Go");
    // A single frame: enough to take the transition, far too short to finish the default blend.
    loop.Step();
    EXPECT_TRUE(log.Contains("'Animators/BadBlend' has a \"blend\" below 0 or not a number"));
    EXPECT_EQ(a->CurrentState(), "B");
    EXPECT_GT(Apply(*a, VEC3_ZERO).y, 0.5f);  // blending over the default, not snapped
}

// Prepare() works on the keys, so they are set first. Callers give Sample() the same loop flag as
// here.
MotionTrack Track(std::vector<MotionKey> keys, bool loop) {
    MotionTrack track;
    track.keys = std::move(keys);
    track.Prepare(loop);
    return track;
}

// Sampled densely, a motion stays between its keys (a spline through them would dip below a
// scale of 0 before the pop) and runs through a key that is not a turn without stopping.
TEST(MotionTrackTest, NeverOvershootsAndOnlyRestsWhereItTurns) {
    MotionTrack pop =
        Track({{0, Vec3(0)}, {0.12f, Vec3(1.2f)}, {0.24f, Vec3(1)}, {0.8f, Vec3(1)}, {1, Vec3(0)}}, false);
    // The same keys without Prepare() must sample to exactly the same values, so preparing may not
    // change the result.
    MotionTrack unprepared;
    unprepared.keys = pop.keys;
    for (int i = 0; i <= 1000; ++i) {
        float v = pop.Sample(static_cast<float>(i) / 1000.0f, false, VEC3_ONE).x;
        ASSERT_EQ(v, unprepared.Sample(static_cast<float>(i) / 1000.0f, false, VEC3_ONE).x) << i;
        ASSERT_GE(v, 0.0f) << i;
        ASSERT_LE(v, 1.2f) << i;
        // Between the two equal keys at 0.24 and 0.8 the value must stay flat, with no bulge from
        // the steeper neighbours.
        if (i >= 240 && i <= 800) {
            ASSERT_FLOAT_EQ(v, 1.0f) << i;
        }
    }
    MotionTrack climb = Track({{0, Vec3(0)}, {0.5f, Vec3(1)}, {1, Vec3(3)}}, false);
    // The segments on either side climb at 2 and 4 per cycle on average. A curve that eased to a
    // stop at the middle key would show a slope close to 0 here.
    float slope = (climb.Sample(0.51f, false, VEC3_ZERO).y - climb.Sample(0.49f, false, VEC3_ZERO).y) / 0.02f;
    EXPECT_GT(slope, 2.0f);
    EXPECT_FLOAT_EQ(climb.Sample(0.5f, false, VEC3_ZERO).y, 1.0f);
    EXPECT_FLOAT_EQ(climb.Sample(1.5f, false, VEC3_ZERO).y, 3.0f);  // held after the end
    // Looping, a key just after the seam is reached from the last key without a jump.
    MotionTrack sway = Track({{0.25f, Vec3(-1)}, {0.75f, Vec3(1)}}, true);
    // Holding the last key up to the seam would give 1 there instead of passing through 0.
    EXPECT_NEAR(sway.Sample(0.9999f, true, VEC3_ZERO).x, sway.Sample(0.0f, true, VEC3_ZERO).x, 1e-3f);
    EXPECT_NEAR(sway.Sample(0.0f, true, VEC3_ZERO).x, 0.0f, 1e-5f);  // halfway from 1 back to -1
}

}  // namespace
