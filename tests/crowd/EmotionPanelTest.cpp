// The emotion bubble over a figure: grows in, shows each picture, shrinks away after the last,
// comes back for a picture that arrives while it shrinks; and it stands over the head on the
// screen.
#include <gtest/gtest.h>

#include "crowd/EmotionBubble.h"
#include "crowd/EmotionFixture.h"
#include "engine/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace emotiontest {
namespace {

using game::EmotionPanelState;

class EmotionPanelTest : public EmotionFixture {
protected:
    void SetUp() override {
        EmotionFixture::SetUp();
        MakeController();
        player = &MakePlayer();
        loop.RunFrames(1);  // first frames: the controller's tables, the player's bubble
        ASSERT_NE(Panel().emotionPanelTransform.Get(), nullptr);
    }
    game::EmotionPanel& Panel() { return player->EmotionPanel(); }
    float Scale() { return Panel().emotionPanelTransform->GetNode().LocalScale().x; }
    float Alpha() { return Panel().emotionPanelCanvasGroup->alpha; }
    // Runs to `t` seconds after the picture shown at `from`.
    void RunTo(double from, double t) { loop.RunFor(from + t - engine::Time::FrameTime()); }

    game::Player* player = nullptr;
    game::EmotionIcon smile{"😊"};
    game::EmotionIcon cool{"😎"};
};

TEST_F(EmotionPanelTest, AHiddenBubbleIsShrunkAndTransparent) {
    EXPECT_EQ(Panel().State(), EmotionPanelState::Hidden);
    EXPECT_FLOAT_EQ(Scale(), game::EmotionPanel::MIN_PANEL_SCALE);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_TRUE(Pictures(Panel()).empty());
}

// Defaults: the bubble grows in 0.1 s; a picture grows in 0.4 s, holds 2 s and shrinks in 0.3 s,
// and the bubble shrinks in 0.3 s with it.
TEST_F(EmotionPanelTest, ABubbleGrowsShowsItsPictureAndShrinksAwayAfterIt) {
    double t0 = engine::Time::FrameTime();
    player->SetEmotion(&smile);
    EXPECT_EQ(Panel().State(), EmotionPanelState::Showing);
    EXPECT_EQ(Alpha(), 1);
    EXPECT_EQ(Pictures(Panel()), std::vector<std::string>{"😊"});

    RunTo(t0, 0.2);
    EXPECT_EQ(Panel().State(), EmotionPanelState::Shown);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_EQ(Panel().ActiveEmotionCount(), 1);

    RunTo(t0, 1.0);  // the picture at its full size, its emoji as large as the template's
    engine::SceneObject& item = Panel().emotionPanelTransform->GetNode().GetChild(0)->Owner();
    EXPECT_EQ(item.GetComponent<engine::ui::RectTransform>()->sizeDelta, engine::Vec2(120, 120));
    EXPECT_FLOAT_EQ(item.GetComponent<engine::ui::Text>()->fontSize, 110);

    RunTo(t0, 2.5);  // the hold is over: the bubble shrinks with its last picture
    EXPECT_EQ(Panel().State(), EmotionPanelState::Hiding);
    EXPECT_EQ(Panel().ActiveEmotionCount(), 0);
    EXPECT_LT(Scale(), 1);
    EXPECT_GT(item.GetComponent<engine::ui::RectTransform>()->sizeDelta.x, 0);

    RunTo(t0, 3.0);
    EXPECT_EQ(Panel().State(), EmotionPanelState::Hidden);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_FLOAT_EQ(Scale(), game::EmotionPanel::MIN_PANEL_SCALE);
    EXPECT_TRUE(Pictures(Panel()).empty());  // the item is gone
}

TEST_F(EmotionPanelTest, APictureArrivingWhileTheBubbleShrinksBringsItBack) {
    double t0 = engine::Time::FrameTime();
    player->SetEmotion(&smile);
    RunTo(t0, 2.55);
    ASSERT_EQ(Panel().State(), EmotionPanelState::Hiding);
    float shrunkTo = Scale();
    ASSERT_LT(shrunkTo, 1);
    ASSERT_GT(shrunkTo, game::EmotionPanel::MIN_PANEL_SCALE);

    player->SetEmotion(&cool);
    EXPECT_EQ(Panel().State(), EmotionPanelState::Showing);
    EXPECT_EQ(Alpha(), 1);
    loop.RunFor(0.05);
    EXPECT_GE(Scale(), shrunkTo);  // growing from where the shrink stopped, not shrinking on
    loop.RunFor(0.2);
    EXPECT_EQ(Panel().State(), EmotionPanelState::Shown);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_EQ(Pictures(Panel()).back(), "😎");
    EXPECT_EQ(Alpha(), 1);  // the stopped shrink never finished: the bubble stays visible

    loop.RunFor(2.0);  // the new picture is still up
    EXPECT_EQ(Panel().State(), EmotionPanelState::Shown);
    loop.RunFor(1.0);
    EXPECT_EQ(Panel().State(), EmotionPanelState::Hidden);
}

TEST_F(EmotionPanelTest, PicturesOverlapAndTheBubbleWaitsForTheLast) {
    double t0 = engine::Time::FrameTime();
    player->SetEmotion(&smile);
    RunTo(t0, 1.0);
    player->SetEmotion(&cool);
    EXPECT_EQ(Pictures(Panel()), (std::vector<std::string>{"😊", "😎"}));
    RunTo(t0, 1.1);
    EXPECT_EQ(Panel().ActiveEmotionCount(), 2);
    RunTo(t0, 2.6);  // the first picture's hold is over, not the second's
    EXPECT_EQ(Panel().ActiveEmotionCount(), 1);
    EXPECT_EQ(Panel().State(), EmotionPanelState::Shown);
    RunTo(t0, 3.5);
    EXPECT_EQ(Panel().State(), EmotionPanelState::Hiding);
    RunTo(t0, 4.0);
    EXPECT_EQ(Panel().State(), EmotionPanelState::Hidden);
    EXPECT_TRUE(Pictures(Panel()).empty());
}

TEST_F(EmotionPanelTest, AReactionWithoutAPictureShowsAnEmptyItem) {
    player->SetEmotion(nullptr);
    EXPECT_EQ(Panel().State(), EmotionPanelState::Showing);
    EXPECT_EQ(Pictures(Panel()), std::vector<std::string>{""});
}

TEST_F(EmotionPanelTest, ADestroyedFigureLeavesNothingRunning) {
    player->SetEmotion(&smile);
    loop.RunFor(0.5);
    engine::Destroy(&player->GetSceneObject());
    loop.RunFor(3.0);  // the bubble's tweens end with the figure; nothing touches it again
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

// Every reaction reaches a figure with probability 3/4: over many draws about three in four
// pictures arrive, and the rest are let go.
TEST_F(EmotionPanelTest, ThreeReactionsInFourReachTheFigure) {
    game::EmotionController& controller = *game::EmotionController::Instance();
    constexpr int DRAWS = 2000;
    for (int i = 0; i < DRAWS; ++i) controller.AddSpriteToEmotionPanel(player, &smile);
    auto shown = static_cast<int>(Pictures(Panel()).size());
    EXPECT_GT(shown, DRAWS * 70 / 100);
    EXPECT_LT(shown, DRAWS * 80 / 100);
}

TEST(EmotionPanelAlone, WithoutABubbleAPictureGoesUnseen) {
    game::EmotionPanel panel;
    panel.SetEmotion(nullptr);
    EXPECT_EQ(panel.State(), EmotionPanelState::Hidden);
}

class EmotionBubbleTest : public EmotionFixture {
protected:
    engine::Camera& MakeCamera() {
        engine::SceneObject* cam = engine::SceneObject::Create("Camera");
        cam->GetNode().SetPosition({0, 20, -15});
        cam->GetNode().SetRotation(engine::LookRotation(engine::Vec3(0, -20, 15)));
        return *cam->AddComponent<engine::Camera>();
    }
};

// The bubble stands on the screen where the camera sees the figure's emotion node; behind the
// camera it is not drawn.
TEST_F(EmotionBubbleTest, TheBubbleStandsOverTheHeadOnTheScreen) {
    engine::Camera* camera = &MakeCamera();
    engine::SceneObject* cam = &camera->GetSceneObject();
    MakeController();
    game::Player& p = MakePlayer();
    p.GetNode().SetPosition({3, 0, 2});
    loop.RunFrames(2);
    engine::SceneObject* anchor = p.emotionPanelTransform.Get();
    ASSERT_NE(anchor, nullptr);
    auto* follower = anchor->GetComponentInChildren<game::EmotionBubble>(true);
    ASSERT_NE(follower, nullptr);
    auto* canvas = follower->GetComponent<engine::ui::Canvas>();
    engine::Vec3 head = camera->WorldToScreenPoint(anchor->GetNode().Position());
    float s = canvas->ScaleFactor(engine::Camera::ScreenWidth(), engine::Camera::ScreenHeight());
    engine::Vec2 at = follower->bubble->anchoredPosition - follower->offset;
    EXPECT_NEAR(at.x * s, head.x, 0.5f);
    EXPECT_NEAR(at.y * s, head.y, 0.5f);
    EXPECT_TRUE(canvas->Enabled());

    cam->GetNode().SetPosition({3, 2.6f, 10});  // the figure is behind the camera now
    loop.RunFrames(1);
    EXPECT_FALSE(canvas->Enabled());
}

// A bubble is drawn over the ice, but a tap on it is a tap on the ice: it throws.
TEST_F(EmotionBubbleTest, ABubbleNeverTakesAPress) {
    MakeCamera();
    MakeController();
    game::Player& p = MakePlayer();
    loop.RunFrames(2);
    game::EmotionIcon smile{"😊"};
    p.SetEmotion(&smile);
    loop.RunFor(0.6);
    engine::ui::UiSystem::Layout();
    auto* rect = p.EmotionPanel().emotionPanelTransform->GetComponent<engine::ui::RectTransform>();
    ASSERT_TRUE(engine::ui::UiSystem::IsLaidOut(*rect));
    ASSERT_GT(rect->ScreenRect().Size().x, 10);
    EXPECT_FALSE(engine::ui::UiSystem::IsOverUi(rect->ScreenRect().Center()));
}

}  // namespace
}  // namespace emotiontest
