/*
 * Checks how timeline JSON turns into a TimelineAsset and what is dropped on the way. The first
 * three tests hand documents straight to ParseTimeline and read the returned asset beside its list
 * of problems; the last two go through LoadTimeline, which reads files from the fixture's content
 * folder and reports through the log. A bad clip or track costs only itself, so the tests look at
 * the survivors as well as at the messages.
 */
#include <gtest/gtest.h>

#include "engine/timeline/TimelineAsset.h"
#include "support/LogCapture.h"
#include "TimelineFixture.h"

using namespace engine;
using namespace engine::timeline;
using nlohmann::json;

namespace {

// Track types are looked up by name in TrackKinds, so even the tests that only parse need the
// fixture's SetUp, which registers ProbeTrack and PlainTrack.
class TimelineAssetTest : public timelinetest::TimelineFixture {};

// A ProbeTrack "Main" holding one good clip "Good" [10, 11] beside the clip under test.
json WithClip(const json& clip) {
    // Far from the clips under test, which start at 0 at the latest and last 1, so an overlap can
    // never be the reason a clip is dropped.
    json good = {{"name", "Good"}, {"start", 10}, {"duration", 1}};
    // The clip under test goes first in the array, so its problem says "clip 1". nlohmann makes an
    // array of the two clips because they are objects; a braced list of string-first pairs would
    // become an object instead.
    return {{"tracks", {{{"name", "Main"}, {"type", "ProbeTrack"}, {"clips", {clip, good}}}}}};
}

// Each case spoils one thing in clip "X" and leaves the rest valid, so the first problem can only
// be about that.
TEST_F(TimelineAssetTest, BadClipIsLeftOutWithAProblemNamingFileTrackAndClip) {
    struct Case {
        const char* what;
        json clip;
        std::string problem;
    };
    // Tracks and clips are counted from 1 in the messages.
    const std::string at = "bad.json: track 1 'Main', clip 1 'X': ";
    // A start of 0 is allowed but a duration of 0 is not. The eases are judged together: 0.6 + 0.6
    // = 1.2 is more than the duration of 1, though either alone would fit.
    const Case cases[] = {
        {"no start", {{"name", "X"}, {"duration", 1}}, at + "\"start\" must be a time of 0 or more"},
        {"negative start", {{"name", "X"}, {"start", -1}, {"duration", 1}}, at + "\"start\" must be a time of 0 or more"},
        {"no duration", {{"name", "X"}, {"start", 0}}, at + "\"duration\" must be a time above 0"},
        {"zero duration", {{"name", "X"}, {"start", 0}, {"duration", 0}}, at + "\"duration\" must be a time above 0"},
        {"duration as text", {{"name", "X"}, {"start", 0}, {"duration", "1"}}, at + "\"duration\" must be a time above 0"},
        {"negative ease", {{"name", "X"}, {"start", 0}, {"duration", 1}, {"easeInDuration", -0.5}},
         at + "\"easeInDuration\" must be a time of 0 or more"},
        {"eases longer than the clip",
         {{"name", "X"}, {"start", 0}, {"duration", 1}, {"easeInDuration", 0.6}, {"easeOutDuration", 0.6}},
         at + "its ease-in and ease-out together last longer than the clip"},
        {"no such ease", {{"name", "X"}, {"start", 0}, {"duration", 1}, {"blendOutCurve", 99}},
         at + "\"blendOutCurve\" must be an ease"},
        {"no such extrapolation", {{"name", "X"}, {"start", 0}, {"duration", 1}, {"postExtrapolation", 2}},
         at + "\"postExtrapolation\" must be 0 (none) or 1 (hold)"},
        {"unknown field", {{"name", "X"}, {"start", 0}, {"duration", 1}, {"template", {{"valu", 1}}}},
         at + "ProbeTrack clips have no field 'valu'"},
        {"field of the wrong type", {{"name", "X"}, {"start", 0}, {"duration", 1}, {"template", {{"value", "high"}}}},
         at + "field 'value' has a value of the wrong type"},
        {"template not an object", {{"name", "X"}, {"start", 0}, {"duration", 1}, {"template", 3}},
         at + "\"template\" is an object of the clip's fields"},
    };
    for (const Case& k : cases) {
        TimelineParse r = ParseTimeline(WithClip(k.clip), "bad.json");
        ASSERT_EQ(r.asset->tracks.size(), 1u) << k.what;
        const TrackAsset& track = *r.asset->tracks[0];
        // Must stop here on failure, since clips[0] is read next.
        ASSERT_EQ(track.clips.size(), 1u) << k.what;
        EXPECT_EQ(track.clips[0].name, "Good") << k.what;
        ASSERT_FALSE(r.problems.empty()) << k.what;
        // rfind with position 0 matches only at the very start, so this is a prefix test: the
        // message may go on after the expected text but may not begin with anything else.
        EXPECT_EQ(r.problems[0].rfind(k.problem, 0), 0u) << k.what << ": " << r.problems[0];
    }
}

// The later clip of a clashing pair is the one dropped. B at [1, 3] is refused only because
// PlainTrack cannot blend; the cases with B at [3, 5] keep it clear of A, so the ease or the hold
// alone is at fault.
TEST_F(TimelineAssetTest, ClipsThatCannotCrossFadeWithTheirNeighboursAreLeftOut) {
    struct Case {
        const char* what;
        const char* type;
        json second;
        std::string problem;
    };
    // The first clip "A" is [0, 2].
    const Case cases[] = {
        {"starts together", "ProbeTrack", {{"name", "B"}, {"start", 0}, {"duration", 3}},
         "clip 2 'B': starts together with clip 1 'A'"},
        {"inside", "ProbeTrack", {{"name", "B"}, {"start", 0.5}, {"duration", 1}}, "clip 2 'B': lies inside clip 1 'A'"},
        {"overlap without blending", "PlainTrack", {{"name", "B"}, {"start", 1}, {"duration", 2}},
         "clip 2 'B': overlaps clip 1 'A', and PlainTrack clips do not blend"},
        {"eases without blending", "PlainTrack", {{"name", "B"}, {"start", 3}, {"duration", 2}, {"easeInDuration", 1}},
         "clip 2 'B': PlainTrack clips do not blend: no ease-in or ease-out"},
        {"hold without extrapolation", "PlainTrack", {{"name", "B"}, {"start", 3}, {"duration", 2}, {"preExtrapolation", 1}},
         "clip 2 'B': PlainTrack clips do not extrapolate"},
    };
    for (const Case& k : cases) {
        json a = {{"name", "A"}, {"start", 0}, {"duration", 2}};
        json doc = {{"tracks", {{{"name", "Main"}, {"type", k.type}, {"clips", {a, k.second}}}}}};
        TimelineParse r = ParseTimeline(doc, "t.json");
        ASSERT_EQ(r.asset->tracks.size(), 1u) << k.what;
        ASSERT_EQ(r.asset->tracks[0]->clips.size(), 1u) << k.what;
        EXPECT_EQ(r.asset->tracks[0]->clips[0].name, "A") << k.what;
        // Exactly one problem: a clip that is dropped must not set off further complaints.
        ASSERT_EQ(r.problems.size(), 1u) << k.what;
        EXPECT_NE(r.problems[0].find("t.json: track 1 'Main', " + k.problem), std::string::npos) << r.problems[0];
    }
    // A third clip reaching back into the first is one overlap too many.
    json three = {{"tracks",
                   {{{"name", "Main"},
                     {"type", "ProbeTrack"},
                     {"clips",
                      {{{"start", 0}, {"duration", 2}}, {{"start", 1}, {"duration", 2}}, {{"start", 1.5}, {"duration", 3}}}}}}}};
    // The first two clips, [0, 2] and [1, 3], make a valid cross-fade. The third, [1.5, 4.5],
    // meets both of them between 1.5 and 2, where three clips would have to share the weight.
    // Having no names, the clips are told apart by number alone.
    TimelineParse r = ParseTimeline(three, "t.json");
    EXPECT_EQ(r.asset->tracks[0]->clips.size(), 2u);
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_NE(r.problems[0].find("clip 3: overlaps two clips"), std::string::npos) << r.problems[0];
}

// Of the six entries only the fourth is good. The fifth is sound in itself but repeats the name
// "Main", and the earlier track keeps it.
TEST_F(TimelineAssetTest, BadTracksAreLeftOutAndTheRestLoads) {
    json good = {{"name", "Main"}, {"type", "ProbeTrack"}, {"clips", {{{"start", 0}, {"duration", 1}}}}};
    json doc = {{"tracks",
                 {{{"name", "Other"}, {"type", "Nope"}},
                  {{"type", "ProbeTrack"}},
                  {{"name", "Typed"}},
                  good,
                  {{"name", "Main"}, {"type", "ProbeTrack"}},
                  "track"}},
                {"speed", 2}};
    TimelineParse r = ParseTimeline(doc, "t.json");
    ASSERT_EQ(r.asset->tracks.size(), 1u);
    EXPECT_EQ(r.asset->tracks[0]->name, "Main");
    EXPECT_EQ(r.asset->tracks[0]->kind, TrackKinds::Get().Find("ProbeTrack"));
    // Only the surviving clip, [0, 1], counts towards the length.
    EXPECT_DOUBLE_EQ(r.asset->Duration(), 1);
    // The unknown top-level key comes first, then the tracks in document order. Numbers are places
    // in the document, so the bad tracks before "Main" do not shift them.
    const std::vector<std::string> expected = {
        "t.json: unknown key 'speed'",
        "t.json: track 1 'Other': unknown track type 'Nope'",
        "t.json: track 2: a track needs a \"name\" (bindings name it)",
        "t.json: track 3 'Typed': a track needs a \"type\"",
        "t.json: track 5 'Main': another track has this name; bindings could not tell them apart",
        "t.json: track 6: a track is an object",
    };
    // Comparing the whole list also catches a problem that is extra, missing or out of order.
    EXPECT_EQ(r.problems, expected);

    // A root that is not an object still gives an asset, only one without tracks, so the pointer
    // can be followed.
    TimelineParse none = ParseTimeline(json::array(), "t.json");
    EXPECT_TRUE(none.asset->tracks.empty());
    EXPECT_EQ(none.problems, std::vector<std::string>{"t.json: a timeline needs a \"tracks\" array"});
}

TEST_F(TimelineAssetTest, LoadsFromTheContentOnceAndReportsItsProblemsOnce) {
    json doc = ProbeTimeline({{{2, 1, 0.5}}, {{0, 1.5, 1}}});
    // An unknown key on the clip itself is reported but does not cost the clip, unlike an unknown
    // field in its template. This one lies at [5, 6] and so sets the length: 5 + 1 = 6.
    doc["tracks"][0]["clips"].push_back({{"start", 5}, {"duration", 1}, {"typo", 1}});
    std::string path = WriteTimeline("Sample", doc);
    testsupport::LogCapture log;
    std::shared_ptr<const TimelineAsset> a = LoadTimeline(path);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->source, "resources/Timelines/Sample.json");
    const TrackAsset* main = a->FindTrack("Main");
    ASSERT_TRUE(main);
    ASSERT_EQ(main->clips.size(), 3u);
    EXPECT_DOUBLE_EQ(main->clips[0].start, 0);  // in time order
    EXPECT_DOUBLE_EQ(main->clips[1].start, 2);
    EXPECT_DOUBLE_EQ(a->Duration(), 6);
    // The same pointer, not merely an equal asset: the second load reuses the first.
    EXPECT_EQ(LoadTimeline(path), a);
    auto warnings = log.Messages(spdlog::level::warn);
    // Still one warning after two loads, as the second did not parse again.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("resources/Timelines/Sample.json: track 1 'Main', clip 3: unknown key 'typo'"),
              std::string::npos)
        << warnings[0];

    // Written again and the content re-read: the new file counts.
    WriteTimeline("Sample", ProbeTimeline({{{0, 4, 1}}}));
    // WriteTimeline sets the content root again, which makes this load read the new file. The
    // first asset stays alive through its own shared_ptr.
    std::shared_ptr<const TimelineAsset> b = LoadTimeline(path);
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->Duration(), 4);
}

TEST_F(TimelineAssetTest, MissingOrBrokenFileGivesNothingAndSaysWhich) {
    // The text breaks off inside the array. It is written directly because WriteTimeline dumps a
    // json value and so cannot produce broken text.
    testsupport::WriteText(dir / "resources" / "Timelines" / "Broken.json", "{\"tracks\": [");
    // Set again after the write, as WriteTimeline does, since SetUp set the root before this file
    // existed.
    Assets::Get().SetContentRoot(dir.Path());
    testsupport::LogCapture log;
    EXPECT_EQ(LoadTimeline("Timelines/Nope"), nullptr);
    EXPECT_EQ(LoadTimeline("Timelines/Broken"), nullptr);
    // Climbing out with ".." is refused with its own message, not reported as a missing file.
    EXPECT_EQ(LoadTimeline("../Timelines/Nope"), nullptr);
    EXPECT_TRUE(log.Contains("resource 'Timelines/Nope' is not in the content", spdlog::level::err));
    EXPECT_TRUE(log.Contains("resource 'Timelines/Broken' is not valid JSON", spdlog::level::err));
    EXPECT_TRUE(log.Contains("refused resource path '../Timelines/Nope'", spdlog::level::err));
}

}  // namespace
