// The user-interface toolkit: layout on any screen, which element a press lands on, clicks and
// toggles, what the interface draws.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Builds a canvas on a 1080 x 1920 screen and hooks the interface into the fixture's loop.
// Element, ImageOn and ButtonAt put things on the canvas; Press and Release queue a pointer event
// and run one step of the loop, which delivers it. Tests of layout and drawing call the UiSystem
// directly instead, without a step.
class UiTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Camera::SetScreenSize(1080, 1920);
        canvasObject = SceneObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<RectTransform>();
        // Press and Release only queue input and step the loop, so without this nothing would
        // react to them.
        UiSystem::Install(loop);
    }
    void TearDown() override {
        // Runs while the loop still exists, before the base fixture is taken down.
        UiSystem::Reset();
        // Some tests change the screen's size, which is shared and would otherwise carry over to
        // the next test.
        Camera::SetScreenSize(1080, 1920);
        EngineFixture::TearDown();
    }

    // Without a parent the element goes straight onto the canvas. The position runs from the
    // anchors to the pivot; where the two anchors differ, the size is added to the span between
    // them, so a size of zero fills that span exactly.
    RectTransform* Element(const char* name, SceneObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size,
                           Vec2 pivot = {0.5f, 0.5f}) {
        SceneObject* o = SceneObject::Create(name);
        o->GetNode().SetParent(&(parent ? parent : canvasObject)->GetNode(), false);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        rt->pivot = pivot;
        return rt;
    }
    // With an image the element can be drawn and also takes presses, unless the test turns its
    // raycastTarget off.
    Image* ImageOn(RectTransform* rt, Color c = {1, 1, 1, 1}) {
        auto* image = rt->GetSceneObject().AddComponent<Image>();
        image->color = c;
        return image;
    }
    // The button is 200 x 100 about the given centre, so at (300, 300) it covers 200 to 400 across
    // and 250 to 350 up. The listener keeps a reference to the counter, which must therefore live
    // as long as the button can be clicked.
    Button* ButtonAt(const char* name, Vec2 centre, int& clicks) {
        RectTransform* rt = Element(name, nullptr, {0, 0}, {0, 0}, centre, {200, 100});
        ImageOn(rt);
        auto* button = rt->GetSceneObject().AddComponent<Button>();
        button->onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }
    // One step for each event, so a press and its release are handled in separate frames.
    void Press(Vec2 at) {
        Input::PushPointerDown(0, at);
        loop.Step();
    }
    void Release(Vec2 at) {
        Input::PushPointerUp(0, at);
        loop.Step();
    }

    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiTest, RectanglesFollowAnchorsPivotAndTheCanvasScaler) {
    struct Case {
        const char* what;
        int screenW, screenH;
        // At 1 the height alone decides the scale. On the 1440 x 1920 screen that gives 1920 /
        // 1920 = 1 and the box stays 100 pixels wide; going by the width would have enlarged it by
        // a third.
        float match;
        Vec2 anchorMin, anchorMax, position, size, pivot;
        // For the stretched case: the anchors span 1080 x 1920, the size takes 40 and 60 off, and
        // the remaining 1040 x 1860 is centred, which leaves margins of 20 and 30. For the
        // half-size screen: the scale is 0.5, so the centre is at 270 + 100 * 0.5 = 320 and the
        // width is 100, hence 270 to 370.
        Rect expected;  // pixels
    } cases[] = {
        {"centred box, reference screen", 1080, 1920, 0.5f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0.5f, 0.5f},
         {{440, 910}, {640, 1010}}},
        {"stretched with margins", 1080, 1920, 0.5f, {0, 0}, {1, 1}, {0, 0}, {-40, -60}, {0.5f, 0.5f}, {{20, 30}, {1060, 1890}}},
        {"top-left corner, pivot top-left", 1080, 1920, 0.5f, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {0, 1},
         {{10, 1860}, {110, 1910}}},
        {"half-size screen matches both ways", 540, 960, 0.5f, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {200, 100}, {0.5f, 0.5f},
         {{270, 455}, {370, 505}}},
        {"wider screen matched by height", 1440, 1920, 1.0f, {1, 0}, {1, 0}, {0, 0}, {100, 100}, {1, 0},
         {{1340, 0}, {1440, 100}}},
    };
    for (const Case& c : cases) {
        Camera::SetScreenSize(c.screenW, c.screenH);
        // The canvas is shared by the cases, so the screen and the match are both set anew before
        // each layout.
        canvas->matchWidthOrHeight = c.match;
        RectTransform* rt = Element(c.what, nullptr, c.anchorMin, c.anchorMax, c.position, c.size, c.pivot);
        UiSystem::Layout();
        const Rect& r = rt->ScreenRect();
        EXPECT_NEAR(r.min.x, c.expected.min.x, 0.01f) << c.what;
        EXPECT_NEAR(r.min.y, c.expected.min.y, 0.01f) << c.what;
        EXPECT_NEAR(r.max.x, c.expected.max.x, 0.01f) << c.what;
        EXPECT_NEAR(r.max.y, c.expected.max.y, 0.01f) << c.what;
        // The rectangle is read before this point, and the next case starts with an empty canvas.
        DestroyImmediate(&rt->GetSceneObject());
    }
}

// The panel halves about its centre (540, 960), from 400 to 200 pixels. The badge's centre moves
// from 200 to 100 pixels away from there, to (640, 1060), and its own side shrinks from 50 to 25.
TEST_F(UiTest, ScaleZoomsAboutThePivotAndChildrenFollow) {
    RectTransform* panel = Element("panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    RectTransform* badge = Element("badge", &panel->GetSceneObject(), {1, 1}, {1, 1}, {0, 0}, {50, 50});
    panel->GetNode().SetLocalScale({0.5f, 0.5f, 1});
    UiSystem::Layout();
    EXPECT_EQ(panel->ScreenRect(), (Rect{{440, 860}, {640, 1060}}));
    // The badge sat on the panel's top-right corner (740, 1160) and moves in with it.
    EXPECT_EQ(badge->ScreenRect(), (Rect{{627.5f, 1047.5f}, {652.5f, 1072.5f}}));
}

TEST_F(UiTest, ARowLinesItsActiveChildrenUpAboutItsCentre) {
    RectTransform* row = Element("row", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100});
    // The spacing is from centre to centre, not the gap between items: items 100 wide stand 150
    // apart.
    row->GetSceneObject().AddComponent<HorizontalLayout>()->spacing = 150;
    std::vector<RectTransform*> items;
    // All four are given the same position, so any spread between them comes from the row.
    for (int i = 0; i < 4; ++i) items.push_back(Element("item", &row->GetSceneObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}));
    items[1]->GetSceneObject().SetActive(false);  // left out of the row
    UiSystem::Layout();
    // Three items remain, so the middle one sits on the row's centre at 540 and the others 150 to
    // either side. Had the hidden one kept its place, the centre would fall between two items.
    EXPECT_FLOAT_EQ(items[0]->ScreenRect().Center().x, 540 - 150);
    EXPECT_FLOAT_EQ(items[2]->ScreenRect().Center().x, 540);
    EXPECT_FLOAT_EQ(items[3]->ScreenRect().Center().x, 540 + 150);
}

// Elements made later lie in front of earlier ones, and a child lies in front of its parent. The
// label covers the whole front box, so the press at its centre has to pass through the text to the
// box behind.
TEST_F(UiTest, APressLandsOnTheFrontmostElementThatTakesPresses) {
    RectTransform* back = Element("back", nullptr, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    ImageOn(back);
    RectTransform* front = Element("front", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
    ImageOn(front);
    RectTransform* label = Element("label", &front->GetSceneObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    label->GetSceneObject().AddComponent<Text>()->text = "Go";  // text takes no presses
    UiSystem::Layout();
    EXPECT_EQ(UiSystem::Hit({540, 960}), front);
    EXPECT_EQ(UiSystem::Hit({50, 50}), back);
    front->GetSceneObject().SetActive(false);
    // Hiding an element changes what can be hit, so the layout is done again before asking.
    UiSystem::Layout();
    EXPECT_EQ(UiSystem::Hit({540, 960}), back);
    // A group that lets presses through: nothing of the interface under the finger.
    back->GetSceneObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    UiSystem::Layout();
    EXPECT_EQ(UiSystem::Hit({540, 960}), nullptr);
    EXPECT_FALSE(UiSystem::IsOverUi({540, 960}));
}

// The button covers 200 to 400 across and 250 to 350 up. The release at (310, 290) is still on it,
// so the finger may move a little; (900, 900) is well off it.
TEST_F(UiTest, AClickIsADownAndAnUpOverTheSameButton) {
    int clicks = 0;
    Button* button = ButtonAt("ok", {300, 300}, clicks);
    Press({300, 300});
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(Input::IsPointerOverUi({300, 300})) << "the press is the interface's, not a throw";
    Release({310, 290});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    // Slid off before lifting: no click.
    Press({300, 300});
    Release({900, 900});
    EXPECT_EQ(clicks, 1);
    // A press that slid away must still be ended by the release, or the button would stay held.
    EXPECT_FALSE(button->IsPressed());
    // A press that began elsewhere and lifts over the button: no click either.
    Press({900, 900});
    Release({300, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, AHeldButtonShowsItsColourDarkerAndItsIntendedColourOnRelease) {
    struct Case {
        const char* what;
        // Multiplies red, green and blue and leaves alpha alone: 0.8 turns (0.5, 0.25, 1, 1) into
        // (0.4, 0.2, 0.8, 1).
        float pressedTint;
        Color setWhileHeld;  // alpha 0: nothing set while held
        Color held, released;
    } cases[] = {
        {"the usual tint", 0.8f, {0, 0, 0, 0}, {0.4f, 0.2f, 0.8f, 1}, {0.5f, 0.25f, 1, 1}},
        {"a tint of zero: black while held, never NaN", 0.0f, {0, 0, 0, 0}, {0, 0, 0, 1}, {0.5f, 0.25f, 1, 1}},
        {"a colour set while held is the one shown after", 0.5f, {1, 0, 0, 1}, {0.5f, 0, 0, 1}, {1, 0, 0, 1}},
    };
    // Draws without a new layout, since only colours are asked for and the steps of the loop have
    // placed the button. With nothing drawn it returns -1 in each channel, which matches no
    // expected colour.
    auto drawn = [] {
        DrawList list;
        UiSystem::AppendTo(list);
        return list.uiVertices.empty() ? Color{-1, -1, -1, -1} : list.uiVertices.front().color;
    };
    auto expectColor = [](Color actual, Color expected, const char* when) {
        EXPECT_FLOAT_EQ(actual.r, expected.r) << when;
        EXPECT_FLOAT_EQ(actual.g, expected.g) << when;
        EXPECT_FLOAT_EQ(actual.b, expected.b) << when;
        EXPECT_FLOAT_EQ(actual.a, expected.a) << when;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int clicks = 0;
        Button* button = ButtonAt("ok", {300, 300}, clicks);
        auto* image = button->GetComponent<Image>();
        image->color = {0.5f, 0.25f, 1, 1};
        button->targetGraphic = image;
        button->pressedTint = c.pressedTint;
        Press({300, 300});
        // The new colour is tinted as well while the button is held: red 1 is drawn as 0.5, and as
        // 1 after the release.
        if (c.setWhileHeld.a > 0) image->color = c.setWhileHeld;
        expectColor(drawn(), c.held, "held");
        Release({300, 300});
        expectColor(drawn(), c.released, "released");
        // Looks at the image's own field besides the drawn vertices, so a tint left behind in it
        // would be noticed.
        expectColor(image->color, c.released, "the colour it keeps");
        // Pressed and released again, it comes back to the same colour, not a drifting one.
        Press({300, 300});
        Release({300, 300});
        expectColor(drawn(), c.released, "after a second press");
        EXPECT_EQ(clicks, 2);
        // The button goes before the click counter of this round does, as its listener refers to
        // it, and the next round's button is then alone at this place.
        DestroyImmediate(&button->GetSceneObject());
    }
}

// A held button sinks under the finger and, let go, springs back to its own scale (not to 1): after
// a plain press, after a second press during the spring, and when it is hidden while held.
TEST_F(UiTest, APressedButtonSinksAndSpringsBackToItsOwnScale) {
    int clicks = 0;
    Button* button = ButtonAt("ok", {300, 300}, clicks);
    Node& node = button->GetNode();
    // Chosen different from 1, so a button that springs back to 1 fails the test.
    const Vec3 own(1.5f, 1.5f, 1);
    node.SetLocalScale(own);
    auto expectScale = [&](Vec3 expected, const char* when) {
        EXPECT_NEAR(node.LocalScale().x, expected.x, 1e-4f) << when;
        EXPECT_NEAR(node.LocalScale().y, expected.y, 1e-4f) << when;
        EXPECT_NEAR(node.LocalScale().z, expected.z, 1e-4f) << when;
    };
    const Vec3 sunk(own.x * button->pressScale, own.y * button->pressScale, own.z);  // flat: z is kept
    Press({300, 300});
    // The extra 0.05 seconds let the sinking finish before the scale is compared.
    loop.RunFor(Selectable::PRESS_SECONDS + 0.05);
    expectScale(sunk, "held");
    Release({300, 300});
    loop.RunFor(Selectable::RELEASE_SECONDS * 0.4);
    // Partway through, only a scale above the sunk one is asked for; the exact value depends on
    // the shape of the spring.
    EXPECT_GT(node.LocalScale().x, sunk.x) << "springing back";
    loop.RunFor(Selectable::RELEASE_SECONDS);
    expectScale(own, "let go");
    EXPECT_EQ(clicks, 1);

    // Pressed again halfway through the spring: it still comes home to its own scale.
    Press({300, 300});
    Release({300, 300});
    // Stops while the scale is still on its way. If the second press took this scale for the
    // button's own, it would sink from there and come home to the wrong size.
    loop.RunFor(Selectable::RELEASE_SECONDS * 0.3);
    Press({300, 300});
    loop.RunFor(Selectable::PRESS_SECONDS + 0.05);
    expectScale(sunk, "held again");
    Release({300, 300});
    loop.RunFor(Selectable::RELEASE_SECONDS + 0.1);
    expectScale(own, "let go again");

    // Hidden while held: shown again at its own size.
    Press({300, 300});
    loop.RunFor(Selectable::PRESS_SECONDS * 0.5);
    button->GetSceneObject().SetActive(false);
    // No step of the loop lies between the hiding and this check, so the scale must be put back at
    // once when the button is hidden.
    expectScale(own, "hidden while held");
    button->GetSceneObject().SetActive(true);
    // There was no release after the press, so being hidden must itself end the hold; otherwise
    // the button would go on sinking once shown.
    loop.RunFor(0.5);
    expectScale(own, "shown again");

    // A press scale of 1 keeps it still.
    button->pressScale = 1;
    Press({300, 300});
    loop.RunFor(0.05);
    expectScale(own, "a button that does not sink");
    Release({300, 300});
}

// ... and so does the interface's click listener (the game's click sound), which hears every
// click taken before what the click does.
TEST_F(UiTest, AButtonThatIsNotInteractableIgnoresClicks) {
    int clicks = 0, heard = 0, heardBefore = 0;
    Button* button = ButtonAt("ok", {300, 300}, clicks);
    // The listener is set for all selectables and refers to this test's local variables, so it is
    // removed again at the end of the test.
    Selectable::SetClickListener([&](Selectable& s) {
        ++heard;
        // Counts a click only if it came from this button and its own action had not run yet. On
        // the first click heard is 1 and clicks must still be 0; had the action run first, clicks
        // would be 1 and nothing would be added.
        heardBefore += &s == button && clicks == heard - 1;
    });
    button->interactable = false;
    Press({300, 300});
    Release({300, 300});
    // Switched on again before the group is switched off, so each of the two ways to disable the
    // button is tried alone.
    button->interactable = true;
    auto* group = canvasObject->AddComponent<CanvasGroup>();
    group->interactable = false;
    Press({300, 300});
    Release({300, 300});
    EXPECT_EQ(clicks, 0);
    // Only this last click may count, which makes the totals below 1 and not 3.
    group->interactable = true;
    Press({300, 300});
    Release({300, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(heardBefore, 1);
    Selectable::SetClickListener(nullptr);
}

// The icon lies over the button's centre and takes presses itself, but it has nothing to click, so
// the press must be passed up to the button it belongs to.
TEST_F(UiTest, APressOnAButtonsPictureClicksTheButton) {
    int clicks = 0;
    Button* button = ButtonAt("ok", {300, 300}, clicks);
    RectTransform* icon = Element("icon", &button->GetSceneObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    ImageOn(icon);
    Press({300, 300});
    Release({300, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, AToggleFlipsAndShowsItsMarkOnlyWhileOn) {
    RectTransform* box = Element("switch", nullptr, {0, 0}, {0, 0}, {300, 300}, {100, 100});
    ImageOn(box);
    RectTransform* mark = Element("mark", &box->GetSceneObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Image* markImage = ImageOn(mark);
    // The mark covers the whole box; with this off, presses go to the box beneath it.
    markImage->raycastTarget = false;
    auto* toggle = box->GetSceneObject().AddComponent<Toggle>();
    toggle->graphic = markImage;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&changes](bool on) { changes.push_back(on); });
    // The mark starts out active, and one step is needed before it is hidden to match the toggle
    // being off.
    loop.Step();
    EXPECT_FALSE(mark->GetSceneObject().ActiveSelf());
    Press({300, 300});
    Release({300, 300});
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(mark->GetSceneObject().ActiveSelf());
    toggle->SetIsOn(true);  // no change, no event
    Press({300, 300});
    Release({300, 300});
    // The two clicks give on and then off. An event from setting the value it already had would
    // add a second true between them.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

// The bar runs from (0, 0) to (200, 100), so a quarter from the left ends at x = 50. An alpha of 1
// under a group of 0.5 is drawn as 0.5.
TEST_F(UiTest, FillsAndFadesReachTheDrawnTriangles) {
    RectTransform* bar = Element("bar", nullptr, {0, 0}, {0, 0}, {0, 0}, {200, 100}, {0, 0});
    Image* fill = ImageOn(bar, {0, 1, 0, 1});
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0.25f;
    canvasObject->AddComponent<CanvasGroup>()->alpha = 0.5f;
    DrawList list;
    UiSystem::Layout();
    UiSystem::AppendTo(list);
    // A horizontal cut leaves a narrower rectangle, still with four corners.
    ASSERT_EQ(list.uiVertices.size(), 4u);
    float maxX = 0;
    for (const UiVertex& v : list.uiVertices) {
        maxX = std::max(maxX, v.position.x);
        EXPECT_FLOAT_EQ(v.color.a, 0.5f);
    }
    EXPECT_FLOAT_EQ(maxX, 50);

    // A quarter of a ring from the top, clockwise: the top-right quarter of the box.
    list = {};
    // The amount is still 0.25. The turn goes about the box's centre (100, 50), so the quarter
    // after the top lies at x from 100 and y from 50 upwards.
    fill->fillMethod = Image::FillMethod::Radial360;
    fill->fillOrigin = 2;
    UiSystem::AppendTo(list);
    // More than one triangle is needed, as a single one could not reach the box's corner and fill
    // the quarter. It also keeps the loop below from passing on an empty list.
    ASSERT_GT(list.uiIndices.size(), 3u);
    for (const UiVertex& v : list.uiVertices) {
        EXPECT_GE(v.position.x, 100 - 1e-3f);
        EXPECT_GE(v.position.y, 50 - 1e-3f);
    }
    fill->fillAmount = 0;
    // AppendTo adds to what the list holds, so it is emptied before each new drawing.
    list = {};
    UiSystem::AppendTo(list);
    EXPECT_TRUE(list.uiIndices.empty());
}

}  // namespace
