// A button's content sinking while held, pressed and released through the interface's own press
// dispatch on a laid-out canvas.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/ButtonContentOffset.h"
#include "UiFixture.h"

using namespace engine;
using game::ButtonContentOffset;

namespace {

class ButtonContentOffsetTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ui::RectTransform* rt = Element("Play", nullptr, {0, -300}, {400, 160});
        rt->GetSceneObject().AddComponent<ui::Image>();
        label = Element("Label", &rt->GetSceneObject(), {5, 8}, {300, 80});
        icon = SceneObject::Create("Sparkle");
        icon->GetNode().SetParent(&rt->GetNode(), false);
        icon->GetNode().SetLocalPosition({1, 2, 3});
        button = rt->GetSceneObject().AddComponent<ui::Button>();
        button->pressScale = 1;  // the content's sink alone, without the button's own shrink
        offset = rt->GetSceneObject().AddComponent<ButtonContentOffset>();
        // Added after the component was created: not part of the content.
        late = Element("Badge", &rt->GetSceneObject(), {50, 50}, {40, 40});
        loop.Step();
    }
    void Press() {
        Input::PushPointerDown(0, AT);
        loop.Step();
    }
    void Release() {
        Input::PushPointerUp(0, AT);
        loop.Step();
    }
    bool AtRest() const {
        return label->anchoredPosition == Vec2(5, 8) && icon->GetNode().LocalPosition() == Vec3(1, 2, 3);
    }

    static constexpr Vec2 AT{540, 960 - 300};
    ui::RectTransform* label = nullptr;
    ui::RectTransform* late = nullptr;
    SceneObject* icon = nullptr;
    ui::Button* button = nullptr;
    ButtonContentOffset* offset = nullptr;
};

TEST_F(ButtonContentOffsetTest, ContentSinksWhileHeldAndComesBackOnRelease) {
    float labelY = label->ScreenRect().Center().y;
    Press();
    EXPECT_EQ(label->anchoredPosition, Vec2(5, -4));
    EXPECT_EQ(icon->GetNode().LocalPosition(), Vec3(1, -10, 3));
    EXPECT_EQ(late->anchoredPosition, Vec2(50, 50));
    loop.Step();
    EXPECT_FLOAT_EQ(label->ScreenRect().Center().y, labelY - 12);  // drawn lower, too
    Release();
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(late->anchoredPosition, Vec2(50, 50));
}

TEST_F(ButtonContentOffsetTest, ANonInteractableButtonMovesNothing) {
    for (bool groupOff : {false, true}) {
        SCOPED_TRACE(groupOff);
        if (groupOff) canvasObject->AddComponent<ui::CanvasGroup>()->interactable = false;
        else button->interactable = false;
        Press();
        EXPECT_TRUE(AtRest());
        Release();
        EXPECT_TRUE(AtRest());
        button->interactable = true;
    }
}

// Whatever happens between press and release, the release puts back what the press moved and
// no more: the content never drifts.
TEST_F(ButtonContentOffsetTest, SwitchingTheButtonWhileHeldNeverLeavesTheContentDisplaced) {
    Press();  // moved, then switched off under the finger
    button->interactable = false;
    Release();
    EXPECT_TRUE(AtRest());

    Press();  // not moved, then switched on before the release
    button->interactable = true;
    Release();
    EXPECT_TRUE(AtRest());

    button->interactable = true;
    Press();  // the button's screen closes while it is held: no release comes
    offset->GetSceneObject().SetActive(false);
    EXPECT_TRUE(AtRest());
    offset->GetSceneObject().SetActive(true);
    Release();
    EXPECT_TRUE(AtRest());
}

}  // namespace
