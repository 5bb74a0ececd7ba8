/*
 * Checks the tasks that read and write the anchored position of a RectTransform, with the
 * rectangle and the position passed through tree variables or given directly. The fixture makes
 * two objects with different positions, so a copy from one to the other, or a write to the wrong
 * one, shows. Targets are looked up when the task runs, so a variable changed or a rectangle
 * destroyed after the tree was built takes effect.
 */
#include <gtest/gtest.h>

#include "GlueFixture.h"
#include "engine/ui/RectTransform.h"
#include "glue/GraphicTasks.h"
#include "support/LogCapture.h"

using namespace gluetest;
using engine::Vec2;

namespace {

class GraphicTasksTest : public GlueFixture {
protected:
    void SetUp() override {
        GlueFixture::SetUp();
        // Object also records the id, which is what lets {"ref": "badge"} find it; this must come
        // before the tree is built.
        rect = Object("badge")->AddComponent<engine::ui::RectTransform>();
        rect->anchoredPosition = {120, -40};
        other = Object("other")->AddComponent<engine::ui::RectTransform>();
        other->anchoredPosition = {7, 8};
    }
    engine::ui::RectTransform* rect = nullptr;
    engine::ui::RectTransform* other = nullptr;
};

TEST_F(GraphicTasksTest, GetAndSetAnchoredPositionThroughSharedVariables) {
    // The rectangle passes from task to task in an object variable, the position in a vector one.
    auto& tree = Tree(R"({"task": "Sequence", "children": [
        {"task": "GetAnchoredPosition", "fields": {"target": {"var": "R"}, "storedValue": {"var": "P"}}},
        {"task": "SetAnchoredPosition", "fields": {"target": {"ref": "other"}, "value": {"var": "P"}}}]})",
                      R"({"R": {"type": "object", "value": {"ref": "badge"}}, "P": {"type": "vector2"}})");
    // A single tick runs both children, so the position stored by the first is already there for
    // the second, and other moves from (7, 8) to (120, -40).
    EXPECT_EQ(Tick(tree), TaskStatus::Success);
    EXPECT_EQ(tree.Variables().Get<Vec2>("P"), (Vec2{120, -40}));
    EXPECT_EQ(other->anchoredPosition, (Vec2{120, -40}));
    // A plain value works as well.
    EXPECT_EQ(Tick(Tree(R"({"task": "SetAnchoredPosition", "fields": {"target": {"ref": "badge"}, "value": [1, 2]}})")),
              TaskStatus::Success);
    EXPECT_EQ(rect->anchoredPosition, (Vec2{1, 2}));
}

TEST_F(GraphicTasksTest, UsesTheVariablesCurrentRectangleWhenItChangesWhileRunning) {
    auto& tree = Tree(R"({"task": "Sequence", "children": [{"task": "FirstThrowEvent"},
        {"task": "SetAnchoredPosition", "fields": {"target": {"var": "R"}, "value": [5, 5]}}]})",
                      R"({"R": {"type": "object", "value": {"ref": "badge"}}})");
    // FirstThrowEvent holds the sequence back, leaving time to change R before the second task
    // starts.
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
    // Stores the RectTransform itself, where the reference had supplied its scene object; the task
    // accepts either.
    tree.Variables().Set("R", engine::Ref<engine::Object>(other));
    game::GameEvents::OnFirstThrow();
    EXPECT_EQ(Tick(tree), TaskStatus::Success);
    EXPECT_EQ(other->anchoredPosition, (Vec2{5, 5}));
    // The badge keeps its place, which shows that the task did not hold on to the rectangle R
    // named at first.
    EXPECT_EQ(rect->anchoredPosition, (Vec2{120, -40}));
}

TEST_F(GraphicTasksTest, WithoutARectangleTheyWarnAndFail) {
    testsupport::LogCapture log;
    for (const char* task : {"GetAnchoredPosition", "SetAnchoredPosition"}) {
        // Without this the warning of the first task would satisfy the check for the second.
        log.Clear();
        // No target, and a target whose object has no rectangle.
        EXPECT_EQ(Tick(Tree(std::string(R"({"task": ")") + task + R"("})")), TaskStatus::Failure) << task;
        EXPECT_TRUE(log.Contains("RectTransform is null", spdlog::level::warn)) << task;
        Object("plain");
        auto& tree = Tree(std::string(R"({"task": ")") + task + R"(", "fields": {"target": {"var": "R"}}})",
                          R"({"R": {"type": "object", "value": {"ref": "plain"}}})");
        EXPECT_EQ(Tick(tree), TaskStatus::Failure) << task;
    }
    // A rectangle destroyed after the tree was built.
    auto& tree = Tree(R"({"task": "Sequence", "children": [{"task": "FirstThrowEvent"},
        {"task": "GetAnchoredPosition", "fields": {"target": {"ref": "badge"}}}]})");
    EXPECT_EQ(Tick(tree), TaskStatus::Running);
    // Removes only the component, at once rather than at a later frame, so the task finds the
    // object without its rectangle. The pointer rect is dangling from here on.
    engine::DestroyImmediate(rect);
    game::GameEvents::OnFirstThrow();
    EXPECT_EQ(Tick(tree), TaskStatus::Failure);
}

}  // namespace
