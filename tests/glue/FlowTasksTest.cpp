// The flow tasks in real trees: operations called as scene bindings, screens found by name in
// the world (or not there yet), and the count-down of a display.
#include <gtest/gtest.h>

#include "GlueFixture.h"
#include "engine/ui/Canvas.h"
#include "glue/GlobalVariables.h"
#include "ui/Panel.h"
#include "ui/UiComponents.h"

using namespace gluetest;
using game::Panel;

namespace {

class FlowTasksTest : public GlueFixture {
protected:
    void SetUp() override {
        GlueFixture::SetUp();
        game::RegisterUiComponents();  // the operations the bindings name
    }
    // An unanimated panel on an inactive object of that name (a screen waiting to be shown).
    Panel* HiddenPanel(const std::string& id) {
        engine::SceneObject* o = Object(id);
        Panel* p = o->AddComponent<Panel>();
        o->SetActive(false);
        return p;
    }
};

TEST_F(FlowTasksTest, CallOperationsCallsItsBindingsInOrderAndSucceeds) {
    Panel* first = HiddenPanel("first");
    Panel* second = HiddenPanel("second");
    second->GetSceneObject().SetActive(true);
    std::vector<std::string> order;
    first->onShowStart.AddListener([&] { order.push_back("show first"); });
    second->onHideStart.AddListener([&] { order.push_back("hide second"); });
    auto& tree = Tree(R"({"task": "CallOperations", "fields": {"calls": [
        {"target": "first", "component": "Panel", "operation": "ShowAnimated"},
        {"target": "second", "component": "Panel", "operation": "HideAnimated"}]}})");
    EXPECT_EQ(Tick(tree), TaskStatus::Success);
    EXPECT_EQ(order, (std::vector<std::string>{"show first", "hide second"}));
    EXPECT_TRUE(first->IsShown());
    EXPECT_FALSE(second->IsShown());
}

TEST_F(FlowTasksTest, CallOperationsOnAnObjectThatIsGoneStillSucceeds) {
    HiddenPanel("gone");
    auto& tree = Tree(R"({"task": "CallOperations", "fields": {"calls": [
        {"target": "gone", "component": "Panel", "operation": "ShowAnimated"}]}})");
    engine::DestroyImmediate(objects["gone"]);
    EXPECT_EQ(Tick(tree), TaskStatus::Success);
}

struct ScreenCase {
    const char* screen;  // the name the tree asks for
    const char* object;  // the object made for it (nullptr: none)
    TaskStatus first;    // the first tick
    bool shown;          // the panel is up after it
};

class ShowScreenByName : public FlowTasksTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ShowScreenByName, ShowsTheScreensPanelOrFailsWhenItIsNotThere) {
    const ScreenCase& c = GetParam();
    Panel* panel = c.object ? HiddenPanel(c.object) : nullptr;
    auto& tree = Tree(std::string(R"({"task": "ShowScreen", "fields": {"screen": ")") + c.screen + "\"}}");
    EXPECT_EQ(Tick(tree), c.first);
    if (panel) {
        EXPECT_EQ(panel->IsShown(), c.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ShowScreenByName,
                         ::testing::Values(ScreenCase{"bonus-end", "BonusEnd", TaskStatus::Success, true},
                                           ScreenCase{"gift", "Gift", TaskStatus::Success, true},
                                           // Not built yet: the flow goes on without it.
                                           ScreenCase{"boss-end", nullptr, TaskStatus::Failure, false},
                                           // Another screen's object does not stand in for it.
                                           ScreenCase{"tournament", "BossEnd", TaskStatus::Failure, false},
                                           ScreenCase{"no-such-screen", "BonusEnd", TaskStatus::Failure,
                                                      false}));

TEST_F(FlowTasksTest, ShowScreenWaitingRunsUntilTheScreenHasBeenUpAndClosedAgain) {
    Panel* panel = HiddenPanel("BossEnd");
    panel->animationType = Panel::AnimationType::Fade;
    panel->canvasGroup = panel->GetSceneObject().AddComponent<engine::ui::CanvasGroup>();
    panel->showDelay = 0.2f;
    auto& tree = Tree(R"({"task": "ShowScreen", "fields": {"screen": "boss-end", "waitUntilHidden": true}})");
    // Not up yet during the show's delay: that is no closing.
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
    loop.RunFor(0.1);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
    loop.RunFor(1);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
    panel->Hide(false);
    loop.RunFor(1);
    EXPECT_EQ(Tick(tree), TaskStatus::Success);
}

// A branch on a global the game writes: taken only when it holds true; never written yet, or
// written as another type, reads as false.
TEST_F(FlowTasksTest, IsTrueSucceedsOnlyWhileItsGlobalHoldsTrue) {
    auto& tree = Tree(R"({"task": "IsTrue", "fields": {"value": {"global": "GiftAvailable"}}})");
    EXPECT_EQ(Tick(tree), TaskStatus::Failure) << "not written yet";
    struct Case {
        game::GlobalVariables::Value value;
        TaskStatus status;
    } cases[] = {{true, TaskStatus::Success},
                 {false, TaskStatus::Failure},
                 {1, TaskStatus::Failure},
                 {true, TaskStatus::Success}};
    for (const Case& c : cases) {
        game::GlobalVariables::Set("GiftAvailable", c.value);
        EXPECT_EQ(Tick(tree), c.status) << c.value.index();
    }
}

TEST_F(FlowTasksTest, CountDownStartsFromItsSourceAndStopsAtZeroLeavingTheSourceAlone) {
    game::GlobalVariables::Set("TimerValue", 0.5f);
    auto& tree = Tree(
        R"({"task": "CountDown", "fields": {"from": {"global": "TimerValue"}, "value": {"var": "Left"}}})",
        R"({"Left": {"type": "float", "value": 99}})");
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
    float previous = tree.Variables().Get<float>("Left");
    EXPECT_LE(previous, 0.5f);
    EXPECT_GT(previous, 0.4f);
    for (int frame = 0; frame < 10; ++frame) {
        loop.Step();
        EXPECT_EQ(Tick(tree), TaskStatus::Running);
        float now = tree.Variables().Get<float>("Left");
        EXPECT_NEAR(previous - now, engine::DEFAULT_FRAME_TIME, 1e-4);
        previous = now;
    }
    for (int frame = 0; frame < 30; ++frame) {
        loop.Step();
        EXPECT_EQ(Tick(tree), TaskStatus::Running);
    }
    EXPECT_EQ(tree.Variables().Get<float>("Left"), 0.0f);
    EXPECT_EQ(game::GlobalVariables::Get<float>("TimerValue"), 0.5f);
}

}  // namespace
