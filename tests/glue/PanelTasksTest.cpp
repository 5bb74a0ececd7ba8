/*
 * Ticks small behaviour trees holding a ShowPanel or HidePanel task against a real Panel and
 * checks the status returned, whether the panel ends up shown, and how many shows and hides were
 * started. The fixture owns the panel on an object named "menu", which the trees' JSON finds by
 * reference. Nothing advances by itself: a tick runs the task, while the loop moves the fade on
 * and lets its end events fire. A waiting task therefore needs loop time between two ticks before
 * it can succeed.
 */
#include <gtest/gtest.h>

#include "GlueFixture.h"
#include "engine/ui/Canvas.h"
#include "ui/Panel.h"

using namespace gluetest;
using game::Panel;

namespace {

// A fading panel of 0.5 s whose calls are counted by its start events.
class PanelTasksTest : public GlueFixture {
protected:
    void SetUp() override {
        GlueFixture::SetUp();
        object = Object("menu");
        object->AddComponent<engine::ui::CanvasGroup>();
        panel = object->AddComponent<Panel>();
        panel->canvasGroup = object->GetComponent<engine::ui::CanvasGroup>();
        panel->animationType = Panel::AnimationType::Fade;
        // Counting starts rather than ends shows at once that a task has asked, even if the fade
        // never finishes.
        panel->onShowStart.AddListener([this] { ++shows; });
        panel->onHideStart.AddListener([this] { ++hides; });
    }
    // The extra 0.05 s carries the clock beyond the end of the fade, so a check does not hang on
    // which frame lands on the exact end.
    void RunPast(double seconds) { loop.RunFor(seconds + 0.05); }

    engine::SceneObject* object = nullptr;
    Panel* panel = nullptr;
    int shows = 0;
    int hides = 0;
};

struct WaitCase {
    const char* task;
    // The starting state is the opposite of what the task asks for, which is why the tests expect
    // !shownFirst at the end.
    bool shownFirst;
};

class PanelTaskWaits : public PanelTasksTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(PanelTaskWaits, WithWaitForCompleteRunsUntilThePanelHasFinished) {
    const WaitCase& c = GetParam();
    // Setting the object's active state directly puts the panel in its starting state without
    // raising a start event, so the counts still begin at zero.
    object->SetActive(c.shownFirst);
    auto& tree = Tree(std::string(R"({"task": ")") + c.task + R"(", "fields": {"panel": {"ref": "menu"}, "waitForComplete": true}})");
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
    loop.RunFor(0.25);
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
    // With the 0.25 s already run this makes 0.55 s, past the 0.5 s fade.
    RunPast(0.25);
    EXPECT_EQ(Tick(tree), TaskStatus::Success);
    EXPECT_EQ(panel->IsShown(), !c.shownFirst);
    EXPECT_EQ(shows + hides, 1);  // asked once, however many ticks it waited
}

TEST_P(PanelTaskWaits, WithoutWaitForCompleteSucceedsOnTheTickItAskedThePanel) {
    const WaitCase& c = GetParam();
    object->SetActive(c.shownFirst);
    auto& tree = Tree(std::string(R"({"task": ")") + c.task + R"(", "fields": {"panel": {"ref": "menu"}}})");
    // The fade has only begun here, so the final state can be checked only after the loop has run
    // past it.
    EXPECT_EQ(Tick(tree), TaskStatus::Success);
    EXPECT_EQ(shows + hides, 1);
    RunPast(0.5);
    EXPECT_EQ(panel->IsShown(), !c.shownFirst);
}

INSTANTIATE_TEST_SUITE_P(Tasks, PanelTaskWaits,
                         ::testing::Values(WaitCase{"ShowPanel", false}, WaitCase{"HidePanel", true}),
                         [](const ::testing::TestParamInfo<WaitCase>& p) { return std::string(p.param.task); });

TEST_F(PanelTasksTest, ImmediatelyShowsWithoutAnimation) {
    object->SetActive(false);
    auto& tree = Tree(R"({"task": "ShowPanel", "fields": {"panel": {"ref": "menu"}, "immediately": true, "waitForComplete": true}})");
    // Even an immediate show does not end inside the tick that asks for it, so a waiting task
    // still reports Running once.
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
    loop.Step();  // a zero-length show ends at the tweens' next update
    EXPECT_EQ(Tick(tree), TaskStatus::Success);
    EXPECT_TRUE(panel->IsShown());
}

struct CheckCase {
    const char* task;
    const char* check;  // the task's check field
    bool checkOn;
    bool shown;         // the panel before the tick
    int expectedCalls;  // shows and hides asked of the panel
};

class PanelTaskChecks : public PanelTasksTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(PanelTaskChecks, APanelAlreadyAsAskedIsLeftAloneOnlyWithTheCheck) {
    const CheckCase& c = GetParam();
    object->SetActive(c.shown);
    auto& tree = Tree(std::string(R"({"task": ")") + c.task + R"(", "fields": {"panel": {"ref": "menu"}, ")" + c.check +
                      R"(": )" + (c.checkOn ? "true" : "false") + "}}");
    // Success is expected in all the cases, as leaving the panel alone is not a failure; only the
    // call count tells the two outcomes apart.
    EXPECT_EQ(Tick(tree), TaskStatus::Success);
    EXPECT_EQ(shows + hides, c.expectedCalls);
}

// The count is 0 only where the check is on and the panel is already as asked. With the check off,
// hiding a hidden panel still raises a start event, hence 1.
INSTANTIATE_TEST_SUITE_P(Tasks, PanelTaskChecks,
                         ::testing::Values(CheckCase{"HidePanel", "checkIfHidden", true, false, 0},
                                           CheckCase{"HidePanel", "checkIfHidden", true, true, 1},
                                           CheckCase{"HidePanel", "checkIfHidden", false, false, 1},
                                           CheckCase{"ShowPanel", "checkIfShown", true, true, 0},
                                           CheckCase{"ShowPanel", "checkIfShown", true, false, 1},
                                           CheckCase{"ShowPanel", "checkIfShown", false, true, 1}),
                         [](const ::testing::TestParamInfo<CheckCase>& p) { return "case" + std::to_string(p.index); });

TEST_F(PanelTasksTest, UsesThePanelOnItsOwnObjectOrFailsWithoutOne) {
    object->SetActive(false);
    // With no panel field the task looks on the object that owns the tree, given as the third
    // argument. An owner without a Panel, or no owner at all, gives Failure.
    auto& own = Tree(R"({"task": "ShowPanel"})", "{}", object);
    EXPECT_EQ(Tick(own), TaskStatus::Success);
    EXPECT_EQ(shows, 1);
    auto& none = Tree(R"({"task": "ShowPanel"})", "{}", Object("bare"));
    EXPECT_EQ(Tick(none), TaskStatus::Failure);
    auto& ownerless = Tree(R"({"task": "HidePanel"})");
    EXPECT_EQ(Tick(ownerless), TaskStatus::Failure);
}

TEST_F(PanelTasksTest, WaitsForItsOwnShowNotOneThatEndedBeforeItRan) {
    object->SetActive(false);
    // The first child holds the sequence until the first throw, so ShowPanel exists but has not
    // run while the panel is used by others.
    auto& tree = Tree(R"({"task": "Sequence", "children": [{"task": "FirstThrowEvent"},
        {"task": "ShowPanel", "fields": {"panel": {"ref": "menu"}, "waitForComplete": true}}]})");
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
    // Someone else shows and hides the panel while the task waits its turn.
    panel->Show(false);
    RunPast(0.5);
    panel->Hide(true);
    loop.Step();
    game::GameEvents::OnFirstThrow();
    // Had the task kept the earlier show's end, it would succeed here at once, with the panel
    // hidden.
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
    RunPast(0.5);
    EXPECT_EQ(Tick(tree), TaskStatus::Success);
}

TEST_F(PanelTasksTest, AsksThePanelAgainAfterBeingAbortedWhileWaiting) {
    object->SetActive(false);
    auto& tree = Tree(R"({"task": "ShowPanel", "fields": {"panel": {"ref": "menu"}, "waitForComplete": true}})");
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
    tree.Stop();
    panel->Hide(true);
    loop.Step();
    // Stopping must clear the memory of having asked. Otherwise this tick would wait for a show
    // that the hide has replaced, and the count would stay at 1.
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
    EXPECT_EQ(shows, 2);
    RunPast(0.5);
    EXPECT_EQ(Tick(tree), TaskStatus::Success);
    EXPECT_TRUE(panel->IsShown());
}

TEST_F(PanelTasksTest, APanelThatOutlivesItsTreeNoLongerCallsIt) {
    Tree(R"({"task": "ShowPanel", "fields": {"panel": {"ref": "menu"}, "waitForComplete": true}})");
    // The listener is there as soon as the tree is built, before any tick, so destroying the tree
    // must remove it even if the task never ran.
    EXPECT_EQ(panel->onShowEnd.ListenerCount(), 1u);
    trees.clear();
    EXPECT_EQ(panel->onShowEnd.ListenerCount(), 0u);
    // Plays a show to its end with the task gone; a listener left behind would be called on a
    // destroyed object.
    panel->Show(true);
    loop.Step();
}

}  // namespace
