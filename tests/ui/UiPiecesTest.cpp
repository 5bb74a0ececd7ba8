// The small pieces beside the panel: the canvas scaler's match chosen from the screen's aspect,
// an image's alpha set through its container, and a button-and-panel pair found on its object.
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/ButtonPanelPair.h"
#include "ui/ImageContainer.h"
#include "ui/Panel.h"
#include "ui/UIScaler.h"
#include "UiFixture.h"

using namespace engine;

namespace {

class UiPiecesTest : public uitest::UiFixture {};

TEST_F(UiPiecesTest, UIScalerMatchesWidthOnTallScreensAndHeightOtherwise) {
    struct Case {
        int width, height;
        float match;
    };
    // The expected match is 0 only above a height-to-width ratio of 1.8: 2340 / 1080 is about
    // 2.17, while 1920 / 1080 is about 1.78. The 1000 x 1800 case sits on the limit and still
    // expects 1, which pins the comparison as strict.
    const Case cases[] = {
        {1080, 2340, 0},  // 19.5:9
        {1080, 1920, 1},  // 16:9
        {1000, 1800, 1},  // exactly 1.8
        {1920, 1080, 1},  // landscape
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // The size has to be set before the scaler is added, because the match is read straight
        // afterwards with no loop step in between.
        Camera::SetScreenSize(c.width, c.height);
        SceneObject* o = SceneObject::Create("UI");
        auto* scaler = o->AddComponent<ui::Canvas>();
        o->AddComponent<game::UIScaler>();
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
    }
}

TEST_F(UiPiecesTest, UIScalerDecidesWhenItsCanvasFirstBecomesActive) {
    SceneObject* o = SceneObject::Create("UI");
    auto* scaler = o->AddComponent<ui::Canvas>();
    // Deactivated before the scaler is added, so that the choice waits for activation. Made at
    // once it would use the 1080 x 1920 of SetUp and give 1; the size set afterwards has a ratio
    // of about 2.22 and gives 0.
    o->SetActive(false);
    o->AddComponent<game::UIScaler>();
    Camera::SetScreenSize(1080, 2400);
    o->SetActive(true);
    EXPECT_EQ(scaler->matchWidthOrHeight, 0);
}

TEST_F(UiPiecesTest, ImageContainerClampsAlphaAndKeepsTheColour) {
    auto* image = Element("Icon")->GetSceneObject().AddComponent<ui::Image>();
    game::ImageContainer container{image->GetComponent<ui::RectTransform>(), image};
    const std::pair<float, float> cases[] = {{1.5f, 1}, {-0.2f, 0}, {0.4f, 0.4f}};
    for (auto [value, alpha] : cases) {
        // Restored for each case, with a starting alpha of 0.9 that matches none of the expected
        // values, so a call that changed nothing would fail.
        image->color = {0.2f, 0.4f, 0.6f, 0.9f};
        container.SetAlpha(value);
        EXPECT_EQ(image->color, (Color{0.2f, 0.4f, 0.6f, alpha})) << value;
    }
    game::ImageContainer empty;
    empty.SetAlpha(0.5f);  // nothing configured: nothing to do
}

TEST_F(UiPiecesTest, ButtonPanelPairFindsBothComponentsOfItsObject) {
    SceneObject& o = Element("Next")->GetSceneObject();
    auto* button = o.AddComponent<ui::Button>();
    auto* panel = o.AddComponent<game::Panel>();
    game::ButtonPanelPair pair;
    pair.go = &o;
    EXPECT_EQ(pair.Button(), button);
    EXPECT_EQ(pair.Panel(), panel);

    // A missing component is reported as null, and so is the panel of a pair whose object was
    // never assigned.
    game::ButtonPanelPair bare;
    bare.go = &Element("Title")->GetSceneObject();
    EXPECT_EQ(bare.Button(), nullptr);
    EXPECT_EQ(bare.Panel(), nullptr);
    game::ButtonPanelPair unset;
    EXPECT_EQ(unset.Panel(), nullptr);
}

}  // namespace
