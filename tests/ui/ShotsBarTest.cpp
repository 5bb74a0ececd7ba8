// The throws-left bar: its text, its easing fill and its warning colours, and in a played stage
// its count following the throws.
#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "engine/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/GameFixture.h"
#include "ui/ShotsBar.h"

namespace {

using game::ShotsBar;

class ShotsBarTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::SceneObject* o = engine::SceneObject::Create("Shots");
        o->AddComponent<engine::ui::RectTransform>();
        fill = o->AddComponent<engine::ui::Image>();
        fill->fillMethod = engine::ui::Image::FillMethod::Horizontal;
        engine::SceneObject* t = engine::SceneObject::Create("Value");
        t->GetNode().SetParent(&o->GetNode(), false);
        t->AddComponent<engine::ui::RectTransform>();
        text = t->AddComponent<engine::ui::Text>();
        bar = o->AddComponent<ShotsBar>();
        bar->fillBar = fill;
        bar->shotsValue = text;
    }
    ShotsBar* bar = nullptr;
    engine::ui::Image* fill = nullptr;
    engine::ui::Text* text = nullptr;
};

TEST_F(ShotsBarTest, EachThrowCountsDownTheTextAndTheBarEasesAfterIt) {
    bar->Setup(4);
    fill->fillAmount = 1;
    EXPECT_EQ(text->text, "4/4");
    game::GameEvents::OnDiskThrow(1);
    EXPECT_EQ(bar->Shots(), 3);
    EXPECT_EQ(text->text, "3/4");
    loop.Step();
    // Five per cent of the way a frame, from full towards three quarters.
    EXPECT_NEAR(fill->fillAmount, 1 - 0.25f * 0.05f, 1e-5f);
    loop.RunFor(3);
    EXPECT_NEAR(fill->fillAmount, 0.75f, 1e-3f);
}

// A throw limit at the bottom of int is "no limit"; the bar still hears the throws, and a count
// below it stays there instead of wrapping round to the top.
TEST_F(ShotsBarTest, CountingDownFromTheBottomOfIntStaysThere) {
    bar->Setup(-2147483647 - 1);
    game::GameEvents::OnDiskThrow(1);
    game::GameEvents::OnDiskThrow(2);
    EXPECT_EQ(bar->Shots(), -2147483647 - 1);
    EXPECT_EQ(text->text, "-2147483648/-2147483648");
}

TEST_F(ShotsBarTest, TheColourWarnsAsTheThrowsRunOut) {
    struct Case {
        int max, shots;
        const char* colour;
    } cases[] = {{10, 10, "full"}, {10, 5, "full"}, {10, 4, "mid"}, {10, 2, "mid"}, {10, 1, "low"}, {20, 1, "low"}, {3, 1, "low"}};
    for (const Case& c : cases) {
        bar->Setup(c.max);
        bar->SetShots(c.shots);
        fill->fillAmount = bar->GetTargetFillAmount();
        loop.Step();
        engine::Color expected = std::string(c.colour) == "full" ? bar->fullColor : std::string(c.colour) == "mid" ? bar->midColor : bar->lowColor;
        EXPECT_EQ(fill->color, expected) << c.shots << " of " << c.max;
    }
}

}  // namespace
