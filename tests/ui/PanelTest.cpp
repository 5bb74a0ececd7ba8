// Panels shown and hidden on a real canvas, their sequences run by the engine loop: what happens
// within the call and what only at the next update, the order of the four events, the
// interactable flag through an animation, one animation finishing the other, the start and end
// values of fade, zoom and slide, and scene-bound callbacks surviving RemoveAllListeners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/SceneData.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "support/LogCapture.h"
#include "ui/Panel.h"
#include "UiFixture.h"
#include "util/DesignerEventExtensions.h"

using namespace engine;
using game::Panel;

namespace {

constexpr float FRAME = 0.05f;

class PanelTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        rect = Element("Screen", nullptr, {10, 20}, {600, 400});
        group = rect->GetSceneObject().AddComponent<ui::CanvasGroup>();
        panel = rect->GetSceneObject().AddComponent<Panel>();
        panel->rectTransform = rect;
        panel->canvasGroup = group;
        panel->relativeTransform = canvasRect;
        panel->initAnchorPosition = {10, 20};
        panel->initScale = {1.5f, 1.5f, 1};
        Record(panel->onShowStart, "ShowStart");
        Record(panel->onShowEnd, "ShowEnd");
        Record(panel->onHideStart, "HideStart");
        Record(panel->onHideEnd, "HideEnd");
    }

    // Each event is logged with whether the panel was shown when it was raised.
    void Record(DesignerEvent<>& event, std::string name) {
        event.AddListener([this, name] { log.push_back(name + (panel->IsShown() ? "/on" : "/off")); });
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += FRAME) loop.Step(FRAME);
    }
    // An animated panel, hidden at rest.
    void Animated(Panel::AnimationType type, float duration = 0.5f) {
        panel->animationType = type;
        panel->showDuration = duration;
        panel->hideDuration = duration;
        rect->GetSceneObject().SetActive(false);
    }

    ui::RectTransform* rect = nullptr;
    ui::CanvasGroup* group = nullptr;
    Panel* panel = nullptr;
    std::vector<std::string> log;
};

TEST_F(PanelTest, WithoutAnimationFlagsShowAndHideHappenWithinTheCallAndActivateAfterTheEndEvent) {
    rect->GetSceneObject().SetActive(false);
    panel->Show(false);
    EXPECT_EQ(log, (std::vector<std::string>{"ShowStart/off", "ShowEnd/off"}));
    EXPECT_TRUE(panel->IsShown());
    EXPECT_FALSE(Tweens::IsTweening(panel->TweenId()));
    EXPECT_EQ(Tweens::ActiveCount(), 0);

    log.clear();
    panel->Hide(false);
    EXPECT_EQ(log, (std::vector<std::string>{"HideStart/on", "HideEnd/on"}));
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(PanelTest, ImmediateShowOfAnAnimatedPanelEndsAtTheNextUpdateNotWithinTheCall) {
    Animated(Panel::AnimationType::Fade);
    panel->Show(true);
    EXPECT_EQ(log, (std::vector<std::string>{"ShowStart/off"}));
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FLOAT_EQ(group->alpha, 0);  // start value applied at once

    loop.Step(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"ShowStart/off", "ShowEnd/on"}));
    EXPECT_TRUE(panel->IsShown());
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->interactable);
}

TEST_F(PanelTest, AnimatedShowWaitsItsDelayIsNotInteractableWhileRunningAndCarriesThePanelId) {
    Animated(Panel::AnimationType::Fade);
    panel->showDelay = 0.2f;
    EXPECT_EQ(panel->TweenId(), std::to_string(panel->GetInstanceId()));

    panel->Show(false);
    EXPECT_TRUE(Tweens::IsTweening(panel->TweenId()));
    Run(0.1f);  // inside the delay: start values set, object still inactive
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FLOAT_EQ(group->alpha, 0);

    Run(0.3f);  // running
    EXPECT_TRUE(panel->IsShown());
    EXPECT_FALSE(group->interactable);
    EXPECT_GT(group->alpha, 0.05f);
    EXPECT_LT(group->alpha, 0.95f);
    EXPECT_EQ(log, (std::vector<std::string>{"ShowStart/off"}));

    Run(0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->interactable);
    EXPECT_EQ(log, (std::vector<std::string>{"ShowStart/off", "ShowEnd/on"}));
    EXPECT_FALSE(Tweens::IsTweening(panel->TweenId()));

    // A hide leaves the object active until it ends, and the panel stays non-interactable.
    log.clear();
    panel->Hide(false);
    Run(0.25f);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_FALSE(group->interactable);
    Run(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"HideStart/on", "HideEnd/on"}));
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->interactable);
}

TEST_F(PanelTest, HideDuringAShowFinishesTheShowFirstAndRaisesItsEnd) {
    Animated(Panel::AnimationType::Fade);
    panel->Show(false);
    Run(0.2f);
    panel->Hide(false);
    EXPECT_EQ(log, (std::vector<std::string>{"ShowStart/off", "ShowEnd/on", "HideStart/on"}));
    EXPECT_FLOAT_EQ(group->alpha, 1);  // the show jumped to its end; the hide fades from there
    Run(0.6f);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_EQ(log.back(), "HideEnd/on");
}

TEST_F(PanelTest, ShowDuringAHideFinishesTheHideThenActivatesAgainWhenTheShowStarts) {
    Animated(Panel::AnimationType::Fade);
    rect->GetSceneObject().SetActive(true);
    panel->Hide(false);
    Run(0.2f);
    panel->Show(false);
    EXPECT_EQ(log, (std::vector<std::string>{"HideStart/on", "HideEnd/on", "ShowStart/off"}));
    EXPECT_FALSE(panel->IsShown());  // deactivated by the finished hide
    loop.Step(FRAME);
    EXPECT_TRUE(panel->IsShown());
    Run(0.6f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->interactable);
    EXPECT_EQ(log.back(), "ShowEnd/on");
}

TEST_F(PanelTest, ZoomStartsAndEndsAtZeroOrTwiceTheRestingScaleByTheReverseFlags) {
    const Vec3 rest{1.5f, 1.5f, 1}, twice = rest * 2.0f, zero{0, 0, 0};
    struct Case {
        Panel::ZoomReverseType reverse;
        Vec3 showFrom, hideTo;
    };
    const Case cases[] = {
        {Panel::ZoomReverseType::None, zero, zero},
        {Panel::ZoomReverseType::Show, twice, zero},
        {Panel::ZoomReverseType::Hide, zero, twice},
        {static_cast<Panel::ZoomReverseType>(3), twice, twice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reverse));
        Animated(Panel::AnimationType::Zoom);
        panel->zoomReverseType = c.reverse;
        Node& node = rect->GetNode();
        node.SetLocalScale(rest);
        panel->Show(false);
        EXPECT_EQ(node.LocalScale(), c.showFrom);
        Run(0.25f);
        // Mid-way it is between the start and the resting scale.
        Vec3 lo = glm::min(c.showFrom, rest), hi = glm::max(c.showFrom, rest);
        EXPECT_GT(node.LocalScale().x, lo.x);
        EXPECT_LT(node.LocalScale().x, hi.x);
        Run(0.5f);
        EXPECT_EQ(node.LocalScale(), rest);
        panel->Hide(false);
        EXPECT_EQ(node.LocalScale(), rest);  // a hide animates from where the panel is
        Run(0.6f);
        EXPECT_EQ(node.LocalScale(), c.hideTo);
    }
}

TEST_F(PanelTest, OffscreenPositionIsTheRestingPositionMovedByTheReferenceRectangleSize) {
    // A rectangle stretched over a 1080 x 1920 canvas: its size comes from its anchors, not
    // from its (zero) size delta, and is known before any layout has run.
    ui::RectTransform* frame = Element("Frame", nullptr, {0, 0}, {0, 0});
    frame->anchorMin = {0, 0};
    frame->anchorMax = {1, 1};
    panel->relativeTransform = frame;
    struct Case {
        Panel::SlideDirection direction;
        Vec2 expected;
    };
    const Case cases[] = {
        {Panel::SlideDirection::Top, {10, 1940}},
        {Panel::SlideDirection::Right, {1090, 20}},
        {Panel::SlideDirection::Bottom, {10, -1900}},
        {Panel::SlideDirection::Left, {-1070, 20}},
        {static_cast<Panel::SlideDirection>(7), {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        EXPECT_EQ(panel->GetOffscreenPosition(c.direction), c.expected);
    }

    // The canvas itself on a wider screen matched by height: 1920 units high, wider than 1080.
    canvas->matchWidthOrHeight = 1;
    Camera::SetScreenSize(1440, 1920);
    panel->relativeTransform = canvasRect;
    EXPECT_EQ(panel->GetOffscreenPosition(Panel::SlideDirection::Right), Vec2(1450, 20));
}

TEST_F(PanelTest, SlideComesInFromTheSideAndGoesOutToIt) {
    Animated(Panel::AnimationType::Slide);
    panel->direction = Panel::SlideDirection::Left;
    panel->Show(false);
    EXPECT_EQ(rect->anchoredPosition, Vec2(-1070, 20));
    Run(0.6f);
    EXPECT_EQ(rect->anchoredPosition, Vec2(10, 20));
    loop.Step(FRAME);  // laid out where it rests
    EXPECT_FLOAT_EQ(rect->ScreenRect().Center().x, 540 + 10);

    rect->anchoredPosition = {300, 300};  // knocked out of place: a hide starts from rest
    panel->Hide(false);
    EXPECT_EQ(rect->anchoredPosition, Vec2(10, 20));
    Run(0.6f);
    EXPECT_EQ(rect->anchoredPosition, Vec2(-1070, 20));
}

TEST_F(PanelTest, TimeShiftsPlaceEachAnimationOnTheTimelineAndTheLastOneEndsIt) {
    Animated(static_cast<Panel::AnimationType>(1 | 2));
    panel->fadeTimeShift = 0.5f;
    panel->Show(false);
    Run(0.5f);
    EXPECT_EQ(rect->GetNode().LocalScale(), panel->initScale);  // the zoom is done
    EXPECT_LT(group->alpha, 0.15f);                              // the fade has only begun
    EXPECT_EQ(log.size(), 1u);
    Run(0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_EQ(log.back(), "ShowEnd/on");
}

TEST_F(PanelTest, EasesShapeEachAnimationAndANumberThatIsNoEaseFallsBackToLinear) {
    Animated(Panel::AnimationType::Fade, 1.0f);
    panel->fadeShowEaseType = Ease::InQuad;
    panel->Show(false);
    Run(0.5f);
    EXPECT_NEAR(group->alpha, 0.25f, 0.03f);
    Run(0.6f);

    testsupport::LogCapture logs;
    panel->fadeHideEaseType = static_cast<Ease>(999);
    panel->Hide(false);
    Run(0.5f);
    EXPECT_NEAR(group->alpha, 0.5f, 0.03f);
    Run(0.6f);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_TRUE(logs.Contains("not an ease", spdlog::level::warn));
}

TEST_F(PanelTest, ADestroyedPanelsAnimationStopsWithoutCallingBack) {
    Animated(Panel::AnimationType::Fade);
    panel->Show(false);
    loop.Step(FRAME);
    DestroyImmediate(&rect->GetSceneObject());
    Run(0.6f);
    EXPECT_EQ(log, (std::vector<std::string>{"ShowStart/off"}));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// A screen laid out in scene data: its show end is bound to showing a badge. Code-added
// callbacks (plain and one-shot) go with RemoveAllListeners; the binding stays.
TEST_F(PanelTest, RemoveAllListenersKeepsTheCallbacksBoundInTheSceneData) {
    const char* layout = R"({"objects": [
      {"id": "ui", "name": "UI", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"id": "screen", "name": "Screen", "active": false, "components": [
          {"type": "RectTransform"}, {"type": "CanvasGroup"},
          {"type": "Panel", "fields": {"rectTransform": {"ref": "screen"}, "canvasGroup": {"ref": "screen"},
            "relativeTransform": {"ref": "ui"}, "animationType": 1, "showDuration": 0.2,
            "onShowEnd": [{"target": "badge", "component": "Panel", "operation": "Show", "argument": true}]}}]},
        {"id": "badge", "name": "Badge", "active": false, "components": [{"type": "RectTransform"}, {"type": "Panel"}]}
      ]}]})";
    auto data = data::ParseSceneData(data::Json::parse(layout), "layout");
    ASSERT_TRUE(data.problems.empty()) << data.problems.front();
    auto made = data::Instantiate(data, World::Get().ActiveScene());
    ASSERT_TRUE(made.problems.empty()) << made.problems.front();
    Node& root = made.roots.at(0)->GetNode();
    auto* screen = root.GetChild(0)->Owner().GetComponent<Panel>();
    auto* badge = root.GetChild(1)->Owner().GetComponent<Panel>();
    ASSERT_TRUE(screen && badge);

    int codeCalls = 0;
    screen->onShowEnd.AddListener([&] { ++codeCalls; });
    screen->onHideEnd.AddListener([&] { ++codeCalls; });
    game::DesignerEventExtensions::AddDisposableAction(screen->onShowStart, [&] { ++codeCalls; });
    screen->RemoveAllListeners();

    screen->Show(false);
    Run(0.3f);
    EXPECT_TRUE(screen->IsShown());
    EXPECT_TRUE(badge->IsShown());
    screen->Hide(true);
    loop.Step(FRAME);
    EXPECT_FALSE(screen->IsShown());
    EXPECT_EQ(codeCalls, 0);
}

}  // namespace

namespace {

// A toast: its show end asks for the hide at once, from inside the show's own completion.
TEST_F(PanelTest, AnEndEventMayStartTheNextAnimationOfTheSamePanel) {
    Animated(Panel::AnimationType::Fade, 0.2f);
    game::DesignerEventExtensions::AddDisposableAction(panel->onShowEnd, [this] { panel->Hide(false); });
    panel->Show(false);
    Run(0.3f);
    EXPECT_EQ(log, (std::vector<std::string>{"ShowStart/off", "ShowEnd/on", "HideStart/on"}));
    EXPECT_TRUE(Tweens::IsTweening(panel->TweenId()));
    Run(0.3f);
    EXPECT_EQ(log, (std::vector<std::string>{"ShowStart/off", "ShowEnd/on", "HideStart/on", "HideEnd/on"}));
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(group->interactable);
}

}  // namespace
