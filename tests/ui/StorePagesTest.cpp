// The store's arithmetic that the screen tests cannot pin down: which page a scroll value shows,
// and the highlight run of a purchase (how many steps, and which locked slot wins).
#include <gtest/gtest.h>

#include <vector>

#include "engine/SceneObject.h"
#include "ui/StoreByCoinsPanel.h"
#include "ui/StorePanelController.h"
#include "ui/UiFixture.h"

namespace {

using game::StoreByCoinsPanel;

class StorePages : public uitest::UiFixture {};

// With four pages a value falls on the page of its whole part of 4 × value, held to the pages
// there are.
TEST_F(StorePages, AScrollValueFallsOnThePageOfItsQuarter) {
    auto* store = engine::SceneObject::Create("Store")->AddComponent<game::StorePanelController>();
    store->storePanelToggleList.resize(4);
    struct Case {
        float value;
        int page;
    } cases[] = {{0, 0}, {0.24f, 0}, {0.25f, 1}, {0.5f, 2}, {0.99f, 3}, {1.0f, 3}, {-0.2f, 0}, {1.3f, 3}};
    for (const Case& c : cases) EXPECT_EQ(store->StorePanelIndex(c.value), c.page) << c.value;
    EXPECT_FLOAT_EQ(store->PageValue(2), 2.0f / 3);
}

// Pass after pass over the shuffled locked slots until the run lasts longer than its length; the
// slot of the last step wins.
TEST_F(StorePages, TheHighlightRunsWholePassesUntilItsLengthAndStopsOnTheLastStep) {
    const std::vector<engine::Vec2> flat{{0, 0.25f}, {1, 0.25f}};
    struct Case {
        int closed;
        int slots;
        float length;
        std::size_t steps;
        int winner;
    } cases[] = {
        {3, 3, 2, 9, 2},     // 2.0 after eight steps is not past the length: a ninth
        {1, 6, 2, 8, 0},     // one locked slot, one step a pass: ends on 2.0 exactly
        {4, 6, 1.1f, 5, 0},  // past the length in the second pass: it stops there
        {5, 6, 0.5f, 3, 2},  // a short run stops inside the first pass
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.closed << " locked of " << c.slots);
        auto run = StoreByCoinsPanel::HighlightRun(c.closed, c.slots, flat, c.length);
        ASSERT_EQ(run.size(), c.steps);
        EXPECT_EQ(run.back().slot, c.winner);
        for (std::size_t i = 0; i < run.size(); ++i) EXPECT_EQ(run[i].slot, static_cast<int>(i) % c.closed);
    }
    EXPECT_TRUE(StoreByCoinsPanel::HighlightRun(0, 6, flat, 2).empty()) << "nothing locked: no run";
    // The curve is read at the fraction of the page's slots done, so the steps slow down.
    const std::vector<engine::Vec2> slowing{{0, 0.1f}, {1, 0.5f}};
    auto run = StoreByCoinsPanel::HighlightRun(2, 2, slowing, 1);
    ASSERT_GE(run.size(), 3u);
    EXPECT_FLOAT_EQ(run[0].duration, 0.1f);
    EXPECT_FLOAT_EQ(run[1].duration, 0.3f);
    EXPECT_FLOAT_EQ(run[2].duration, 0.5f) << "held flat past the curve's end";
}

}  // namespace
