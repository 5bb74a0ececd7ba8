/*
 * Checks the weight and local time a TimelineClip gives for a time on the timeline. The first
 * tests take a lone clip, shaped by its own eases and extrapolation; the later ones put clips on a
 * track, where neighbours change the answer. There ResolveBlends has to run before any weight is
 * read, because it sorts the clips and works out the overlaps and gaps. No engine world is needed,
 * so these are plain tests without a fixture.
 */
#include <gtest/gtest.h>

#include "engine/timeline/TimelineClip.h"
#include "engine/timeline/TrackAsset.h"
#include "engine/tween/Ease.h"
#include "TimelineFixture.h"

using namespace engine;
using namespace engine::timeline;

namespace {

// The time is on the timeline, not counted from the clip's start.
struct WeightCase {
    const char* what;
    double time;
    float weight;
};

// Start 1, duration 4: a linear ease-in of 1 s and an in-quad ease-out of 2 s.
TimelineClip EasedClip() {
    // Rises over [1, 2], is full over [2, 3] and falls over [3, 5].
    TimelineClip c;
    c.start = 1;
    c.duration = 4;
    c.easeInDuration = 1;
    c.easeOutDuration = 2;
    c.blendInCurve = Ease::Linear;
    c.blendOutCurve = Ease::InQuad;
    return c;
}

// The ease-out weight is one minus the curve. At 3.5 the fall is 0.5 / 2 = 0.25 through, in-quad
// gives 0.0625 and the weight is 0.9375; at 4 it is half through and 1 - 0.25 = 0.75.
TEST(TimelineClipTest, WeightRisesOverTheEaseInHoldsAndFallsAlongTheEaseOutCurve) {
    const WeightCase cases[] = {
        {"before the clip", 0.5, 0},   {"at its start", 1, 0},        {"halfway into the ease-in", 1.5, 0.5},
        {"end of the ease-in", 2, 1},  {"between the eases", 2.5, 1}, {"start of the ease-out", 3, 1},
        {"a quarter into the ease-out (in-quad)", 3.5, 1 - 0.0625f},
        {"halfway through the ease-out", 4, 0.75f},                   {"at its end", 5, 0},
        {"after the clip", 6, 0},
    };
    TimelineClip c = EasedClip();
    for (const WeightCase& k : cases) EXPECT_NEAR(c.WeightAt(k.time), k.weight, 1e-5f) << k.what;
}

TEST(TimelineClipTest, BlendInCurveShapesTheRise) {
    TimelineClip c = EasedClip();
    c.blendInCurve = Ease::OutQuad;
    // 0.25 * 1.75 = 0.4375, well above the 0.25 of a linear rise.
    EXPECT_NEAR(c.WeightAt(1.25), 0.4375f, 1e-5f);  // out-quad at a quarter: -t (t - 2)
    c.blendInCurve = Ease::InOutSine;
    EXPECT_NEAR(c.WeightAt(1.5), 0.5f, 1e-5f);
    // A curve that overshoots still gives a weight a mix can use.
    c.blendInCurve = Ease::OutBack;
    // Walks the whole ease-in, since OutBack goes above 1 before it settles and the weight has to
    // be cut off there.
    for (double t = 1; t <= 2; t += 0.05) {
        EXPECT_LE(c.WeightAt(t), 1.0f);
        EXPECT_GE(c.WeightAt(t), 0.0f);
    }
}

// The clip covers [1, 5], so 0.5 lies before it and 9 after it. Local time stops at 0 or 4 with or
// without a hold; the hold decides only the weight, which is the one at the clip's edge. With an
// ease at that edge the held weight is therefore 0.
TEST(TimelineClipTest, HoldExtrapolationKeepsTheEdgeWeightAndLocalTime) {
    struct Case {
        const char* what;
        ClipExtrapolation pre, post;
        double easeIn, easeOut;
        double time;
        float weight;
        double local;
    };
    const Case cases[] = {
        {"no extrapolation before", ClipExtrapolation::None, ClipExtrapolation::None, 0, 0, 0.5, 0, 0},
        {"no extrapolation after", ClipExtrapolation::None, ClipExtrapolation::None, 0, 0, 9, 0, 4},
        {"hold before: full weight at local 0", ClipExtrapolation::Hold, ClipExtrapolation::None, 0, 0, 0.5, 1, 0},
        {"hold after: full weight at the end", ClipExtrapolation::None, ClipExtrapolation::Hold, 0, 0, 9, 1, 4},
        {"hold before an ease-in holds weight 0", ClipExtrapolation::Hold, ClipExtrapolation::None, 1, 0, 0.5, 0, 0},
        {"hold after an ease-out holds weight 0", ClipExtrapolation::None, ClipExtrapolation::Hold, 0, 1, 9, 0, 4},
    };
    for (const Case& k : cases) {
        TimelineClip c;
        c.start = 1;
        c.duration = 4;
        c.preExtrapolation = k.pre;
        c.postExtrapolation = k.post;
        c.easeInDuration = k.easeIn;
        c.easeOutDuration = k.easeOut;
        EXPECT_NEAR(c.WeightAt(k.time), k.weight, 1e-6f) << k.what;
        EXPECT_DOUBLE_EQ(c.LocalTime(k.time), k.local) << k.what;
    }
}

// Clips laid on a real track (its overlaps and gaps worked out).
std::vector<TimelineClip> OnTrack(std::vector<TimelineClip> clips) {
    // The returned copies keep what ResolveBlends worked out, so the track may go out of scope.
    timelinetest::ProbeTrack track;
    track.clips = std::move(clips);
    track.ResolveBlends();
    return track.clips;
}

TimelineClip Clip(double start, double duration, ClipExtrapolation pre = ClipExtrapolation::None,
                  ClipExtrapolation post = ClipExtrapolation::None) {
    TimelineClip c;
    c.start = start;
    c.duration = duration;
    c.preExtrapolation = pre;
    c.postExtrapolation = post;
    return c;
}

// The clips [0, 2] and [1, 3] share [1, 2]. At 1.25 the second has 0.25 and the first 0.75. By
// their own eases the first would start falling only at 1.8 and the second be full by 1.3.
TEST(TimelineClipTest, OverlapOfTwoClipsIsALinearCrossFadeThatReplacesTheirOwnEases) {
    TimelineClip a = Clip(0, 2);
    a.easeOutDuration = 0.2;  // the overlap decides instead
    TimelineClip b = Clip(1, 2);
    b.easeInDuration = 0.3;
    // Given out of order: the track sorts them.
    auto clips = OnTrack({b, a});
    const TimelineClip& first = clips[0];
    const TimelineClip& second = clips[1];
    EXPECT_DOUBLE_EQ(first.start, 0);
    for (double t : {1.0, 1.25, 1.5, 1.75, 2.0}) {
        EXPECT_NEAR(first.WeightAt(t) + second.WeightAt(t), 1.0f, 1e-5f) << t;
        EXPECT_NEAR(second.WeightAt(t), static_cast<float>(t - 1), 1e-5f) << t;
    }
    // Just outside the overlap each clip is back at full weight.
    EXPECT_FLOAT_EQ(first.WeightAt(0.9), 1);
    EXPECT_FLOAT_EQ(second.WeightAt(2.1), 1);
}

// The clips are [0, 1] and [2, 3], and 1.5 lies in the gap. At most one of them has weight at any
// time tested, so two holds never add up; at the edges, 1 and 2, the clip that is really there
// beats its neighbour's hold.
TEST(TimelineClipTest, GapsAndTouchingClipsOnATrack) {
    struct Case {
        const char* what;
        ClipExtrapolation firstPost, secondPre;
        double time;
        float first, second;
    };
    const Case cases[] = {
        {"a gap nobody holds", ClipExtrapolation::None, ClipExtrapolation::None, 1.5, 0, 0},
        {"the earlier clip holds the gap", ClipExtrapolation::Hold, ClipExtrapolation::None, 1.5, 1, 0},
        {"the later clip holds the gap", ClipExtrapolation::None, ClipExtrapolation::Hold, 1.5, 0, 1},
        {"both would: the earlier one has it", ClipExtrapolation::Hold, ClipExtrapolation::Hold, 1.5, 1, 0},
        {"the earlier clip's last instant is its own", ClipExtrapolation::None, ClipExtrapolation::Hold, 1, 1, 0},
        {"the later clip's first instant is its own", ClipExtrapolation::Hold, ClipExtrapolation::None, 2, 0, 1},
    };
    for (const Case& k : cases) {
        auto clips = OnTrack({Clip(0, 1, ClipExtrapolation::None, k.firstPost), Clip(2, 1, k.secondPre)});
        EXPECT_FLOAT_EQ(clips[0].WeightAt(k.time), k.first) << k.what;
        EXPECT_FLOAT_EQ(clips[1].WeightAt(k.time), k.second) << k.what;
    }
    // Touching clips hand over at the instant they meet; the last clip keeps its end.
    auto touching = OnTrack({Clip(0, 1), Clip(1, 1)});
    // Were both clips to count at 1, the weights would add up to 2. A clip's end belongs to it
    // only when no other clip starts there, as at 2.
    EXPECT_FLOAT_EQ(touching[0].WeightAt(1), 0);
    EXPECT_FLOAT_EQ(touching[1].WeightAt(1), 1);
    EXPECT_FLOAT_EQ(touching[1].WeightAt(2), 1);
}

}  // namespace
