/*
 * Runs the tasks that write texts and colours, through trees built from JSON, on a Text component
 * that the fixture puts on an object named "label". Values come from literals, tree variables or
 * the game's globals, and a bound value can also be written back by the task. The tests compare
 * the component, the variable behind it and, for failures, the logged warning.
 */
#include <gtest/gtest.h>

#include "GlueFixture.h"
#include "engine/ui/Graphic.h"
#include "glue/GlobalVariables.h"
#include "glue/TextTasks.h"
#include "support/LogCapture.h"

using namespace gluetest;
using engine::Color;
using engine::Vec2;

namespace {

class TextTasksTest : public GlueFixture {
protected:
    void SetUp() override {
        GlueFixture::SetUp();
        text = Object("label")->AddComponent<engine::ui::Text>();
        // A known starting text lets the failure test prove that nothing was written.
        text->text = "before";
    }
    // The fields are pasted as raw JSON members after a comma, so they must hold at least one
    // member or the JSON is malformed.
    std::string Node(const std::string& task, const std::string& fields) {
        return R"({"task": ")" + task + R"(", "fields": {"target": {"ref": "label"}, )" + fields + "}}";
    }
    engine::ui::Text* text = nullptr;
};

TEST_F(TextTasksTest, SetFloatTextWithTheDefaultPatternShowsSecondsAndHundredthsOnly) {
    // 65.5 s is 1 min 5.5 s: the minute is left out, giving 05 seconds and 50 hundredths.
    EXPECT_EQ(Tick(Tree(Node("SetFloatText", R"("value": 65.5)"))), TaskStatus::Success);
    EXPECT_EQ(text->text, "05:50");
}

struct NegativeCase {
    const char* task;
    const char* type;
    // JSON source for the variable's value, pasted without quotes so that it reads as a number.
    const char* value;
    bool preventNegative;
    const char* text;
    double stored;  // the bound variable afterwards
};

class NegativeValues : public TextTasksTest, public ::testing::WithParamInterface<NegativeCase> {};

TEST_P(NegativeValues, PreventNegativeWritesZeroIntoTheVariableAsWellAsTheText) {
    const NegativeCase& c = GetParam();
    auto& tree = Tree(Node(c.task, std::string(R"("value": {"var": "V"}, "preventNegative": )") +
                                       (c.preventNegative ? "true" : "false")),
                      std::string(R"({"V": {"type": ")") + c.type + R"(", "value": )" + c.value + "}}");
    EXPECT_EQ(Tick(tree), TaskStatus::Success);
    EXPECT_EQ(text->text, c.text);
    // The variable has to be read back as the type it was declared with. The fallback 99 matches
    // no expected value, so a missing variable fails the test.
    if (std::string(c.type) == "int")
        EXPECT_EQ(tree.Variables().Get<int>("V", 99), static_cast<int>(c.stored));
    else
        EXPECT_FLOAT_EQ(tree.Variables().Get<float>("V", 99), static_cast<float>(c.stored));
}

// In the last row the text shows 01:50 without a sign because the time-span pattern drops it, yet
// the variable keeps -1.5.
INSTANTIATE_TEST_SUITE_P(
    Tasks, NegativeValues,
    ::testing::Values(NegativeCase{"SetTextIntFormatted", "int", "-3", true, "Text 0", 0},
                      NegativeCase{"SetTextIntFormatted", "int", "-3", false, "Text -3", -3},
                      NegativeCase{"SetTextIntFormatted", "int", "12", true, "Text 12", 12},
                      NegativeCase{"SetFloatText", "float", "-1.5", true, "00:00", 0},
                      NegativeCase{"SetFloatText", "float", "-1.5", false, "01:50", -1.5}),
    [](const ::testing::TestParamInfo<NegativeCase>& p) { return "case" + std::to_string(p.index); });

TEST_F(TextTasksTest, WritesTextsAndColoursFromFieldsOrVariables) {
    EXPECT_EQ(Tick(Tree(Node("SetText", R"("value": {"var": "S"})"), R"({"S": {"type": "string", "value": "Go!"}})")),
              TaskStatus::Success);
    EXPECT_EQ(text->text, "Go!");
    EXPECT_EQ(Tick(Tree(Node("SetTextIntFormatted", R"("value": 1500, "pattern": "{0:N0} coins")"))), TaskStatus::Success);
    EXPECT_EQ(text->text, "1,500 coins");
    EXPECT_EQ(Tick(Tree(Node("SetTextColor", R"("value": [1, 0, 0])"))), TaskStatus::Success);
    // Three numbers are enough for a colour; alpha is then 1.
    EXPECT_EQ(text->color, (Color{1, 0, 0, 1}));
    auto* image = Object("icon")->AddComponent<engine::ui::Image>();
    EXPECT_EQ(Tick(Tree(R"({"task": "SetGraphicColor", "fields": {"target": {"ref": "icon"}, "value": {"var": "C"}}})",
                        R"({"C": {"type": "color", "value": [0, 0.5, 1, 0.25]}})")),
              TaskStatus::Success);
    EXPECT_EQ(image->color, (Color{0, 0.5f, 1, 0.25f}));
    // The graphic task takes a text too: both are graphics.
    EXPECT_EQ(Tick(Tree(R"({"task": "SetGraphicColor", "fields": {"target": {"ref": "label"}}})")), TaskStatus::Success);
    // No value was given, so the task's default, opaque white, replaces the red set above.
    EXPECT_EQ(text->color, (Color{1, 1, 1, 1}));
}

TEST_F(TextTasksTest, ReadsAndWritesTheGlobalsTheGameSees) {
    game::GlobalVariables::Set("TimerValue", 30.0f);
    EXPECT_EQ(Tick(Tree(Node("SetFloatText", R"("value": {"global": "TimerValue"})"))), TaskStatus::Success);
    EXPECT_EQ(text->text, "30:00");
    // A write through a bound field reaches the game's view.
    game::GlobalVariables::Set("CupCount", -2);
    // preventNegative is not given and is on by default, so -2 is raised to 0 both in the text and
    // in the global. The fallback 9 below tells a stored 0 from a missing global.
    EXPECT_EQ(Tick(Tree(Node("SetTextIntFormatted", R"("value": {"global": "CupCount"})"))), TaskStatus::Success);
    EXPECT_EQ(game::GlobalVariables::Get<int>("CupCount", 9), 0);
    EXPECT_EQ(text->text, "Text 0");
}

TEST_F(TextTasksTest, WithoutATargetOrWithAnUnreadablePatternTheTaskFailsAndSaysWhy) {
    testsupport::LogCapture log;
    // This tree names no target and has no owner, unlike the two below, which have a target but a
    // pattern that cannot be read.
    EXPECT_EQ(Tick(Tree(R"({"task": "SetText", "fields": {"value": "x"}})")), TaskStatus::Failure);
    EXPECT_TRUE(log.Contains("SetText: Text is null", spdlog::level::warn));
    EXPECT_EQ(Tick(Tree(Node("SetFloatText", R"("pattern": "mm:ss")"))), TaskStatus::Failure);
    EXPECT_TRUE(log.Contains("SetFloatText: 'mm:ss' is not a time-span pattern", spdlog::level::warn));
    EXPECT_EQ(Tick(Tree(Node("SetTextIntFormatted", R"("pattern": "{1}")"))), TaskStatus::Failure);
    EXPECT_TRUE(log.Contains("SetTextIntFormatted: '{1}' is not a pattern for one number", spdlog::level::warn));
    // The label was the target of both pattern failures, so an unreadable pattern must leave the
    // old text in place.
    EXPECT_EQ(text->text, "before");
}

TEST_F(TextTasksTest, ResetGivesTheDefaultsOfANewTask) {
    // The fields start away from their defaults, so a field that the reset skipped would show up
    // below.
    auto& tree = Tree(R"({"task": "Sequence", "children": [)" +
                      Node("SetTextIntFormatted", R"("value": {"var": "V"}, "pattern": "{0}", "preventNegative": false)") + "," +
                      Node("SetFloatText", R"("value": 2, "pattern": "s", "preventNegative": false)") + "]}",
                      R"({"V": {"type": "int", "value": 4}})");
    tree.ResetTasks();
    auto* i = tree.TasksOf<game::SetTextIntFormatted>().front();
    EXPECT_FALSE(i->target);
    // The binding itself must go, not just the number: a field still bound would read 4 from V.
    EXPECT_FALSE(i->value.IsBound());
    EXPECT_EQ(i->value.Get(), 0);
    EXPECT_EQ(i->pattern.Get(), "Text {0}");
    EXPECT_TRUE(i->preventNegative.Get());
    auto* f = tree.TasksOf<game::SetFloatText>().front();
    EXPECT_FALSE(f->target);
    EXPECT_EQ(f->value.Get(), 0.0f);
    // The quotes belong to the pattern, as a bare colon would make it unreadable.
    EXPECT_EQ(f->pattern.Get(), "ss':'ff");
    EXPECT_TRUE(f->preventNegative.Get());
}

}  // namespace
