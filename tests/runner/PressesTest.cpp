// What the runner may press by name: a button of that name, or the button of a row of that name,
// only while it takes presses; a row whose button is shown but not interactable (an advert's
// button while no advert is ready) is not pressed through the row instead.
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "runner/Presses.h"
#include "ui/UiFixture.h"

namespace {

class Presses : public uitest::UiFixture {
protected:
    engine::ui::Button* Row(const char* name, engine::Vec2 at) {
        engine::ui::RectTransform* row = Element(name, nullptr, at, {600, 140});
        engine::ui::RectTransform* button = Element("Button", &row->GetSceneObject(), {0, 0}, {600, 140});
        button->GetSceneObject().AddComponent<engine::ui::Image>()->raycastTarget = true;
        return button->GetSceneObject().AddComponent<engine::ui::Button>();
    }
};

TEST_F(Presses, ARowIsPressableExactlyWhenItsButtonIs) {
    engine::ui::Button* getIt = Row("GetItRow", {0, 200});
    Row("LoseItRow", {0, -200});
    Element("Plain", nullptr, {0, 600});
    struct Case {
        bool interactable;
        const char* first;
    } cases[] = {{true, "GetItRow"}, {false, "LoseItRow"}};
    for (const Case& c : cases) {
        getIt->interactable = c.interactable;
        loop.RunFor(0.1);
        EXPECT_EQ(runner::PressableObject("GetItRow") != nullptr, c.interactable);
        const char* names[] = {"GetItRow", "LoseItRow"};
        const char* first = runner::FirstPressable(names);
        ASSERT_NE(first, nullptr);
        EXPECT_STREQ(first, c.first);
    }
    EXPECT_NE(runner::PressableObject("Plain"), nullptr) << "an element without a button is pressed where it is";
    EXPECT_EQ(runner::PressableObject("Missing"), nullptr);
}

}  // namespace
