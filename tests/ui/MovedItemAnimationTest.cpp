// Icons flying to a counter: when each icon leaves and lands, the count that runs beside the
// flight, the queue that plays runs one after another, and the curve of a flight. Real icons from
// the packaged content on a real canvas, moved by the real tweens, the loop stepping frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/data/Assets.h"
#include "ui/MovedItemAnimation.h"
#include "ui/SequenceMovedItemAnimation.h"

namespace {

using game::MovedItemAnimation;
using game::SequenceMovedItemAnimation;

// Each test builds a run with Make, starts it with TryMove, steps the loop frame by frame and
// compares what the callbacks and the icons on the canvas report with times worked out by hand.
// Nothing moves between steps, so callbacks only record into locals and the checks follow once the
// loop has run. Times are compared within a frame or two, since events can only fall on frame
// boundaries. The queue tests share one sequence object between runs, which hands the turn from
// one to the next.
constexpr float FRAME = 1.0f / 60.0f;
const engine::Vec3 FROM{100, 200, 0};
const engine::Vec3 TO{900, 1700, 0};

// The fixture adds to the base interface the content the icons come from, and two views of the
// icons under the canvas: those still alive (Icons) and the one landing in this frame (LandingAt).
class MovedItems : public uitest::UiFixture {
protected:
    // The base set-up comes first because it provides the loop and the canvas. The content root
    // has to be set before a run looks up its template by name.
    void SetUp() override {
        UiFixture::SetUp();
        engine::Assets::Get().SetContentRoot(RR_CONTENT_DIR);
        loop.Step();  // the canvas laid out
    }
    void TearDown() override {
        engine::Assets::Get().Clear();
        UiFixture::TearDown();
    }

    // A flight from FROM to TO without scatter, its icons the key icon of the content.
    std::shared_ptr<MovedItemAnimation> Make(int count, float common, float fly) {
        auto a = std::make_shared<MovedItemAnimation>();
        a->animatedCnt = count;
        a->commonDuration = common;
        a->flyDuration = fly;
        a->itemTemplate = "KeyIcon";
        a->parentTransform = canvasRect;
        a->beginPosFunc = [](int) { return FROM; };
        a->endPos = TO;
        // With both radii at zero every flight begins exactly at FROM and ends at TO, so tests can
        // compare positions directly. Tests about scatter set the radii again afterwards.
        a->beginSpreadRadius = 0;
        a->endSpreadRadius = 0;
        // A fixed seed makes the scatter the same in every execution.
        a->SetSeed(1);
        return a;
    }

    // The flying icons on the canvas, in the order they were made.
    std::vector<engine::ui::RectTransform*> Icons() const {
        // A landed icon stays a child of the canvas until its frame ends, so icons marked for
        // destruction are skipped. The list shrinks as icons land: an index into it does not keep
        // naming the same icon.
        std::vector<engine::ui::RectTransform*> out;
        for (engine::Node* child : canvasObject->GetNode().Children())
            if (child->Owner().Name() == "KeyIcon" && !child->Owner().IsDestroying())
                out.push_back(child->Owner().GetComponent<engine::ui::RectTransform>());
        return out;
    }

    // The icon that is landing (destroyed at the end of this frame).
    engine::Vec2 LandingAt() const {
        // Only meaningful inside completeFlyAction, while the landed icon is marked but not yet
        // gone. If two icons landed in one frame this would return the first child found, so
        // callers use runs whose landings are frames apart.
        for (engine::Node* child : canvasObject->GetNode().Children())
            if (child->Owner().Name() == "KeyIcon" && child->Owner().IsDestroying())
                return child->Owner().GetComponent<engine::ui::RectTransform>()->anchoredPosition;
        // A fatal ASSERT needs a function returning void, so the failure is recorded and a dummy
        // position returned.
        ADD_FAILURE() << "no icon is landing";
        return {0, 0};
    }

    float Now() const { return static_cast<float>(engine::Time::FrameTime()); }
};

// Watches each icon for its first movement and each landing for its time, then compares both with
// the delay formula. With 3 icons over 0.3 s the delays are 0, 0.15 and 0.3 s, and the last lands
// at 0.2 + 0.3 + 0.25 = 0.75 s.
TEST_F(MovedItems, DeparturesSpreadEvenlyOverTheCommonDurationAndTheLastLandsAtItsEnd) {
    struct Case {
        int count;
        float common;
    } cases[] = {{1, 0.5f}, {3, 0.3f}, {40, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const float wait = 0.2f, fly = 0.25f;
        auto a = Make(c.count, c.common, fly);
        a->additionalDelay = wait;
        a->isUseZoom = true;
        a->endScale = 2;
        std::vector<float> landed;
        a->completeFlyAction = [&] { landed.push_back(Now()); };
        const float start = Now();
        a->TryMove();

        // -1 marks an icon that has not been seen moving; it also fails the later time check if
        // the icon never leaves.
        std::vector<float> left(static_cast<std::size_t>(c.count), -1);
        std::vector<engine::Ref<engine::ui::RectTransform>> made;  // every icon, in the order made
        // The 3 s limit ends the loop if a landing never comes, leaving the size check below to
        // fail instead of the test hanging.
        while (landed.size() < static_cast<std::size_t>(c.count) && Now() - start < 3) {
            loop.Step();
            // The list is taken once, on the first frame that has icons, so that index i keeps
            // meaning the i-th icon made after earlier ones have landed. The Ref reads as null
            // once its icon is destroyed.
            if (made.empty())
                for (engine::ui::RectTransform* icon : Icons()) made.emplace_back(icon);
            for (std::size_t i = 0; i < made.size() && i < left.size(); ++i) {
                engine::ui::RectTransform* icon = made[i].Get();
                if (!icon || left[i] >= 0) continue;
                if (glm::length(icon->anchoredPosition - engine::Vec2(FROM)) > 0.01f) {
                    left[i] = Now() - start;
                } else {
                    // Invisible until it leaves.
                    EXPECT_FLOAT_EQ(icon->GetNode().LocalScale().x, MovedItemAnimation::HIDDEN_SCALE)
                        << "icon " << i;
                }
            }
        }
        ASSERT_EQ(made.size(), static_cast<std::size_t>(c.count)) << "all icons are made at once";
        ASSERT_EQ(landed.size(), static_cast<std::size_t>(c.count));
        // A single icon has no interval to divide by, so its delay is 0 rather than a division by
        // zero.
        for (int i = 0; i < c.count; ++i) {
            float expected =
                c.count < 2 ? 0.0f : c.common * static_cast<float>(i) / static_cast<float>(c.count - 1);
            EXPECT_FLOAT_EQ(a->Delay(i), expected) << "icon " << i;
            // Made as the wait ends, an icon moves from the next frame on: within two frames.
            EXPECT_NEAR(left[static_cast<std::size_t>(i)], wait + expected + FRAME, 2 * FRAME)
                << "icon " << i;
        }
        EXPECT_NEAR(landed.back() - start, wait + a->Delay(c.count - 1) + fly, 2 * FRAME);
        EXPECT_FALSE(a->IsFlying());
        loop.Step();
        EXPECT_TRUE(Icons().empty()) << "an icon is destroyed as it lands";
    }
}

TEST_F(MovedItems, TheCountRunsFromTheBeginValueByTheAddedValueTogetherWithTheFlight) {
    struct Case {
        int begin, added;
    } cases[] = {{100, 50}, {100, -30}, {5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        auto a = Make(4, 0.2f, 0.3f);
        a->beginValue = c.begin;
        a->addedValue = c.added;
        std::vector<int> deltas;
        // The callback gets the begin value unchanged and the distance counted so far: for 100 and
        // -30 it ends with 100 and -30, not with 70.
        a->updateAction = [&](int begin, int delta) {
            EXPECT_EQ(begin, c.begin);
            deltas.push_back(delta);
        };
        int ended = 0;
        float endedAt = 0;
        a->completeChangingValueAction = [&] {
            ++ended;
            endedAt = Now();
        };
        const float start = Now();
        a->TryMove();
        loop.RunFor(1.0);
        ASSERT_EQ(ended, 1);
        // The count lasts as long as the whole flight: 0.2 s of departures plus 0.3 s for the last
        // icon.
        EXPECT_NEAR(endedAt - start, 0.5f, 1.5f * FRAME);
        EXPECT_FALSE(a->IsChangingValue());
        ASSERT_GE(deltas.size(), 10u) << "a step on every update";
        EXPECT_EQ(deltas.back(), c.added);
        // The bounds work for either sign: -30 allows -30 to 0, and 0 allows nothing but 0. Even
        // that last case must still report its end.
        const int lo = std::min(0, c.added), hi = std::max(0, c.added);
        for (std::size_t i = 0; i < deltas.size(); ++i) {
            EXPECT_GE(deltas[i], lo);
            EXPECT_LE(deltas[i], hi);
            // Always on its way towards the added value, never back.
            if (i > 0 && c.added < 0) {
                EXPECT_LE(deltas[i], deltas[i - 1]);
            }
            if (i > 0 && c.added > 0) {
                EXPECT_GE(deltas[i], deltas[i - 1]);
            }
        }
        if (c.added != 0) {
            EXPECT_TRUE(std::any_of(deltas.begin(), deltas.end(), [&](int d) {
                return d != 0 && d != c.added;
            })) << "the number counts through the values between";
        }
    }
}

// The turn passes on only when both the icons and the count of the first run have ended. The runs
// take about 0.5 s and 0.3 s, so 2 s leaves ample room for both.
TEST_F(MovedItems, QueuedRunsPlayOneAfterAnotherAndTheQueueReportsTheEndOnce) {
    auto queue = std::make_shared<SequenceMovedItemAnimation>();
    int queueEnded = 0;
    float queueEndedAt = 0;
    queue->OnComplete([&] {
        ++queueEnded;
        queueEndedAt = Now();
    });
    auto first = Make(3, 0.2f, 0.3f);
    auto second = Make(2, 0.1f, 0.2f);
    first->sequence = second->sequence = queue;
    int firstLanded = 0;
    float firstLastLanding = 0, firstCountEnd = 0, secondCountEnd = 0, secondLastLanding = 0;
    first->completeFlyAction = [&] {
        ++firstLanded;
        firstLastLanding = Now();
    };
    first->completeChangingValueAction = [&] { firstCountEnd = Now(); };
    second->completeFlyAction = [&] { secondLastLanding = Now(); };
    second->completeChangingValueAction = [&] { secondCountEnd = Now(); };
    std::vector<int> secondBegins;
    second->updateAction = [&](int begin, int) { secondBegins.push_back(begin); };

    float secondStartedAt = -1;
    first->TryMove();
    // The pre-action is called when the run's turn comes, not when it is queued, and gets the
    // animation itself so that it can still change the settings.
    second->TryMove([&](MovedItemAnimation& self) {
        secondStartedAt = Now();
        self.beginValue = 7;  // set just before its run, as owners do
    });
    EXPECT_EQ(queue->Count(), 2);
    EXPECT_TRUE(first->IsFlying());
    EXPECT_FALSE(second->IsFlying()) << "the second waits for its turn";

    loop.RunFor(2.0);
    ASSERT_EQ(firstLanded, 3);
    ASSERT_GT(secondStartedAt, 0) << "the second run started";
    EXPECT_GE(secondStartedAt, firstLastLanding) << "not before the first's last icon landed";
    EXPECT_GE(secondStartedAt, firstCountEnd) << "not before the first's count ended";
    ASSERT_FALSE(secondBegins.empty());
    EXPECT_EQ(secondBegins.front(), 7) << "the pre-action's settings are those of the run";
    EXPECT_EQ(queueEnded, 1);
    EXPECT_GE(queueEndedAt, std::max(secondLastLanding, secondCountEnd));
    EXPECT_EQ(queue->Count(), 0);
}

// With no icon there is no landing to end the run. It must still give up its turn, or the next run
// would never start, and the queue must not report its end while that run is waiting.
TEST_F(MovedItems, ARunWithoutIconsStillEndsItsTurnInTheQueue) {
    auto queue = std::make_shared<SequenceMovedItemAnimation>();
    int queueEnded = 0;
    queue->OnComplete([&] { ++queueEnded; });
    auto none = Make(0, 0.1f, 0.1f);
    auto after = Make(1, 0, 0.1f);
    none->sequence = after->sequence = queue;
    int landed = 0;
    after->completeFlyAction = [&] { ++landed; };
    none->TryMove();
    after->TryMove();
    loop.RunFor(1.0);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(queueEnded, 1);
    EXPECT_EQ(queue->Count(), 0);
}

TEST_F(MovedItems, TheControlPointBowsTheFlightAndWithoutSpreadItIsStraight) {
    struct Case {
        float spreadPos;
        float spread;
        float minBow, maxBow;  // how far the flight leaves the straight line, in canvas units
    } cases[] = {{0, 0, 0, 0.5f}, {0.5f, 0.5f, 100, 2000}};
    // The unit vector from FROM to TO is (800, 1500) / 1700, about (0.47, 0.88).
    const engine::Vec2 line = glm::normalize(engine::Vec2(TO - FROM));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spread);
        auto a = Make(1, 0, 0.5f);
        a->spreadPos = c.spreadPos;
        a->spread = {c.spread, c.spread};
        engine::Vec2 last{0, 0};
        // Where the icon is as it lands (it is destroyed at the end of that frame).
        a->completeFlyAction = [&] { last = LandingAt(); };
        a->TryMove();
        float bow = 0;
        // 40 frames are about 0.67 s, enough for the 0.5 s flight. An empty list ends the
        // sampling, so the icon has to exist after the first step.
        for (int i = 0; i < 40; ++i) {
            loop.Step();
            std::vector<engine::ui::RectTransform*> icons = Icons();
            if (icons.empty()) break;
            engine::Vec2 d = icons.front()->anchoredPosition - engine::Vec2(FROM);
            // The cross product with the unit vector is the distance from the straight line: an
            // offset of (100, 0) gives about 88, and (80, 150), which lies on the line, gives 0.
            bow = std::max(bow, std::abs(d.x * line.y - d.y * line.x));
        }
        EXPECT_GE(bow, c.minBow);
        EXPECT_LE(bow, c.maxBow);
        EXPECT_NEAR(last.x, TO.x, 0.5f);
        EXPECT_NEAR(last.y, TO.y, 0.5f);
    }
}

// Owners set the fields again for their next run; a run under way keeps what it started with.
TEST_F(MovedItems, ARunKeepsTheSettingsItStartedWith) {
    auto a = Make(2, 0.1f, 0.2f);
    // The wait keeps the run from making icons before the fields are changed below, so anything
    // read late would show: five icons, landings at the origin, or a call to an empty
    // beginPosFunc.
    a->additionalDelay = 0.2f;
    std::vector<engine::Vec2> landings;
    a->completeFlyAction = [&] { landings.push_back(LandingAt()); };
    a->TryMove();
    int laterLandings = 0;
    a->endPos = {0, 0, 0};
    a->beginPosFunc = {};
    a->animatedCnt = 5;
    a->completeFlyAction = [&] { ++laterLandings; };
    loop.RunFor(1.0);
    ASSERT_EQ(landings.size(), 2u);
    for (const engine::Vec2& p : landings) EXPECT_NEAR(glm::length(p - engine::Vec2(TO)), 0, 0.5f);
    EXPECT_EQ(laterLandings, 0);
}

// The animation draws from its own seeded stream. A single draw from the shared generator would
// shift its sequence, and the comparison with a fresh stream of the same seed would fail.
TEST_F(MovedItems, TheScatterLeavesTheSharedGeneratorAlone) {
    engine::Random::InitState(9);
    auto a = Make(10, 0.2f, 0.2f);
    a->beginSpreadRadius = 100;
    a->endSpreadRadius = 100;
    a->spread = {-0.3f, 0.3f};
    a->TryMove();
    loop.Step();
    loop.Step();
    std::vector<engine::ui::RectTransform*> icons = Icons();
    ASSERT_EQ(icons.size(), 10u);
    bool scattered = false;
    for (auto* icon : icons) {
        // The extra 0.01 allows for float rounding at the edge of the disc.
        float off = glm::length(icon->anchoredPosition - engine::Vec2(FROM));
        EXPECT_LE(off, 100.01f) << "inside the start's disc";
        scattered |= off > 1;
    }
    EXPECT_TRUE(scattered);
    loop.RunFor(1.0);
    // The play's next number is the one it would have drawn without any icon flying.
    EXPECT_EQ(engine::Random::Next(), engine::RandomStream(9).Next());
}

TEST_F(MovedItems, AnAnimationDroppedMidFlightLeavesItsIconsToLandAlone) {
    auto a = Make(5, 0.2f, 0.3f);
    int landed = 0;
    a->completeFlyAction = [&] { ++landed; };
    a->TryMove();
    // The first icon would land at 0.3 s, so at 0.15 s none has landed and any later call would
    // come from an animation already gone.
    loop.RunFor(0.15);
    ASSERT_FALSE(Icons().empty());
    // This drops the test's only reference. The icons must finish their flights and be destroyed
    // without the animation's help.
    a.reset();
    loop.RunFor(1.0);
    EXPECT_EQ(landed, 0) << "nothing calls into an animation that is gone";
    EXPECT_TRUE(Icons().empty());
}

}  // namespace
