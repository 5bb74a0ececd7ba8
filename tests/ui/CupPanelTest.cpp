// The cup row of the boss-end screen: which slots show as won for a saved cup count, where the
// newest cup lands, and the row growing in slot after slot. A real interface laid out on a
// 1080 x 1920 canvas, the saved state in a temporary folder.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UiFixture.h"
#include "economy/StatisticsManager.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileWriter.h"
#include "support/TempDir.h"
#include "ui/CupPanel.h"

namespace {

using game::StatisticsManager;

class CupRow : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        StatisticsManager::Configure(engine::DataFolder(temp.Path() / "data"),
                                     std::make_shared<engine::DirectWriter>());
        engine::ui::RectTransform* row = Element("CupRow", nullptr, {0, 0}, {640, 190});
        cups = row->GetSceneObject().AddComponent<game::CupPanel>();
        for (int i = 0; i < 3; ++i) {
            engine::ui::RectTransform* slot =
                Element("Cup", &row->GetSceneObject(), {(i - 1) * 210.0f, 0}, {170, 170});
            engine::ui::RectTransform* won = Element("Won", &slot->GetSceneObject());
            cups->cups.emplace_back(slot);
            cups->cupEnabledIcons.emplace_back(&won->GetSceneObject());
        }
    }
    void TearDown() override {
        UiFixture::TearDown();
        StatisticsManager::ResetForTests();
    }
    bool Won(int i) const { return cups->cupEnabledIcons[static_cast<std::size_t>(i)]->ActiveSelf(); }
    float Scale(int i) const { return cups->cups[static_cast<std::size_t>(i)]->GetNode().LocalScale().x; }

    testsupport::TempDir temp;
    game::CupPanel* cups = nullptr;
};

// Slots won before the latest victory show as won; the newest cup's slot is where the achieved
// cup lands (and stays unlit: that cup is still on its way); the rest are empty.
TEST_F(CupRow, TheSavedCountLightsTheCupsWonBeforeAndMarksTheNewestSlot) {
    struct Case {
        int saved;
        std::vector<bool> won;
        int landing;
    } cases[] = {{1, {false, false, false}, 0},
                 {2, {true, false, false}, 1},
                 {3, {true, true, false}, 2},
                 // Outside the row: nothing lit, and the cup lands in the nearest slot.
                 {0, {false, false, false}, 0},
                 {5, {true, true, true}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        StatisticsManager::SetCupCount(c.saved);
        cups->Init();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Won(i), c.won[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(cups->UnopenedSlot(), cups->cups[static_cast<std::size_t>(c.landing)].Get());
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Scale(i), 0.0f) << i;
    }
}

// The slots grow one after another, 0.1 s apart, and the row reports once, when the last has
// grown; the landing position is then the newest slot's centre on the screen.
TEST_F(CupRow, GrowsSlotAfterSlotAndReportsOnceAtTheEnd) {
    StatisticsManager::SetCupCount(2);
    cups->Init();
    int done = 0;
    cups->ShowCups(0.5f, [&done] { ++done; });
    loop.Step(0.25);
    EXPECT_GT(Scale(0), Scale(1));
    EXPECT_GT(Scale(1), Scale(2));
    EXPECT_GT(Scale(2), 0.0f);
    loop.Step(0.3);  // 0.55 s: the first has grown, the last has not
    EXPECT_FLOAT_EQ(Scale(0), 1.0f);
    EXPECT_EQ(done, 0);
    loop.Step(0.2);  // 0.75 s: the last slot (0.2 s late) has grown too
    EXPECT_FLOAT_EQ(Scale(2), 1.0f);
    EXPECT_EQ(done, 1);
    loop.Step(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(cups->UnopenedPosition(), cups->cups[1]->ScreenRect().Center());
    EXPECT_NE(cups->UnopenedPosition(), cups->cups[0]->ScreenRect().Center());
}

TEST_F(CupRow, ARowWithoutSlotsGoesOnAtOnce) {
    cups->cups.clear();
    cups->cupEnabledIcons.clear();
    cups->Init();
    int done = 0;
    cups->ShowCups(0.5f, [&done] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(cups->UnopenedSlot(), nullptr);
}

}  // namespace
