/*
 * Checks the behaviour-tree runtime without a scene or an owner: trees are parsed from JSON text,
 * started and ticked by hand, and judged by their status and by what the probes wrote to the
 * global log. Two tables cover most of the ground, one for the order in which composites and
 * decorators run their children, one for the problems reported on faulty tree text. The other
 * tests follow waiting, the task lifecycle, stopping, resetting and the sharing of variables. Tree
 * variables belong to one tree, while Globals() is shared by them all and so is cleared around
 * each test.
 */
#include <gtest/gtest.h>

#include "engine/bt/BehaviorTree.h"
#include "engine/bt/Composites.h"
#include "engine/BehaviorTreeProbe.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace engine::bt;
using bttest::P;
using bttest::TreeFrom;

namespace {

class BehaviorTreeTest : public testsupport::EngineFixture {
protected:
    // Probe must be registered before a tree is parsed, or its nodes would be reported as unknown
    // tasks. The log and the globals outlive a test, so each one starts by emptying them.
    void SetUp() override {
        EngineFixture::SetUp();
        bttest::Probe::Register();
        bttest::g_log.clear();
        Globals().Clear();
    }
    void TearDown() override {
        Globals().Clear();
        EngineFixture::TearDown();
    }
};

// The tree's status after each tick as letters (R, S, F).
std::string RunTicks(BehaviorTree& tree, int ticks) {
    std::string out;
    // Every call starts the tree, so calling this again on a completed or stopped tree makes a new
    // run.
    tree.Start();
    for (int i = 0; i < ticks; ++i) {
        TaskStatus s = tree.Tick();
        // Any other status, such as that of a tree that is not running, is written as I.
        out += s == TaskStatus::Running ? 'R' : s == TaskStatus::Success ? 'S' : s == TaskStatus::Failure ? 'F' : 'I';
    }
    return out;
}

// Builds the JSON of one node. Both children and fields are inserted as raw text: children is a
// comma-separated list of nodes, where an empty string gives an empty array, and fields is a whole
// object.
std::string Node(const std::string& task, const std::string& children, const std::string& fields = "{}") {
    return R"({"task": ")" + task + R"(", "fields": )" + fields + R"(, "children": [)" + children + "]}";
}

// One row of the composite table: a root node as JSON, how many ticks to give it, and what must
// come out. The statuses string has one letter a tick, while a single tick may add several entries
// to the log, or none.
struct CompositeCase {
    const char* what;
    std::string root;
    int ticks;
    const char* statuses;  // the tree's status after each tick
    const char* log;       // the probes' updates ("aS") and aborts ("a~") in order
};

class CompositeTable : public BehaviorTreeTest, public ::testing::WithParamInterface<CompositeCase> {};

TEST_P(CompositeTable, RunsChildrenAsItsPolicySays) {
    const CompositeCase& c = GetParam();
    auto tree = TreeFrom(R"({"root": )" + c.root + "}");
    // A misspelt task or field in a row would otherwise show up only as a puzzling log. The
    // message is evaluated only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(tree->Problems().empty()) << tree->Problems().front();
    EXPECT_EQ(RunTicks(*tree, c.ticks), c.statuses);
    EXPECT_EQ(bttest::Log(), c.log);
}

// A completed tree keeps its status when ticked again, so the first row reads FF while its log
// stops at bF. In the second row the first tick gives aR; the second gives aS and goes straight on
// to bS. Repeat runs its child at most once a tick, so a count of 3 reads RRS. For Parallel,
// policy 0 asks for one child and 1 for all. With success on one, the tick that brings bS also
// aborts the running a. A child that has ended is not updated again while the others go on, as in
// aF bR bF.
INSTANTIATE_TEST_SUITE_P(
    Composites, CompositeTable,
    ::testing::Values(
        CompositeCase{"sequence stops at the first failure", Node("Sequence", P("a", "S") + "," + P("b", "F") + "," + P("c", "S")),
                      2, "FF", "aS bF"},
        CompositeCase{"sequence waits for a running child, then moves on in the same tick",
                      Node("Sequence", P("a", "RS") + "," + P("b", "S")), 2, "RS", "aR aS bS"},
        CompositeCase{"selector stops at the first success", Node("Selector", P("a", "F") + "," + P("b", "S") + "," + P("c", "S")),
                      1, "S", "aF bS"},
        CompositeCase{"selector fails when every child fails", Node("Selector", P("a", "F") + "," + P("b", "F")), 1, "F",
                      "aF bF"},
        CompositeCase{"empty sequence succeeds", Node("Sequence", ""), 1, "S", ""},
        CompositeCase{"empty selector fails", Node("Selector", ""), 1, "F", ""},
        CompositeCase{"inverter turns success into failure", Node("Inverter", P("a", "S")), 1, "F", "aS"},
        CompositeCase{"inverter passes running on, then inverts failure", Node("Inverter", P("a", "RF")), 2, "RS", "aR aF"},
        CompositeCase{"repeat runs its child count times, one run a tick", Node("Repeat", P("a", "S"), R"({"count": 3})"), 3,
                      "RRS", "aS aS aS"},
        CompositeCase{"repeat for ever never holds the frame", Node("Repeat", P("a", "S"), R"({"repeatForever": true})"), 4,
                      "RRRR", "aS aS aS aS"},
        CompositeCase{"repeat ends on a failure when asked",
                      Node("Repeat", P("a", "SF"), R"({"count": 5, "endOnFailure": true})"), 2, "RF", "aS aF"},
        CompositeCase{"repeat goes on over failures otherwise", Node("Repeat", P("a", "F"), R"({"count": 2})"), 2, "RS",
                      "aF aF"},
        CompositeCase{"repeat of zero runs nothing", Node("Repeat", P("a", "S"), R"({"count": 0})"), 1, "S", ""},
        CompositeCase{"until success runs again after failures", Node("UntilSuccess", P("a", "FFS")), 3, "RRS", "aF aF aS"},
        CompositeCase{"until failure runs again after successes", Node("UntilFailure", P("a", "SSF")), 3, "RRS", "aS aS aF"},
        CompositeCase{"parallel by default succeeds when all have",
                      Node("Parallel", P("a", "RS") + "," + P("b", "S")), 2, "RS", "aR bS aS"},
        CompositeCase{"parallel by default fails at the first failure and aborts the rest",
                      Node("Parallel", P("a", "R") + "," + P("b", "F")), 1, "F", "aR bF a~"},
        CompositeCase{"parallel succeeding on one aborts the others",
                      Node("Parallel", P("a", "R") + "," + P("b", "RS"), R"({"successPolicy": 0})"), 2, "RS",
                      "aR bR aR bS a~"},
        CompositeCase{"parallel failing on all waits for the last failure",
                      Node("Parallel", P("a", "F") + "," + P("b", "RF"), R"({"successPolicy": 0, "failurePolicy": 1})"), 2,
                      "RF", "aF bR bF"},
        CompositeCase{"parallel with both policies on all fails on a mixed ending",
                      Node("Parallel", P("a", "S") + "," + P("b", "F"), R"({"failurePolicy": 1})"), 1, "F", "aS bF"},
        CompositeCase{"a decorator inside a sequence: a chain of instant tasks ends in one tick",
                      Node("Sequence", Node("Inverter", P("a", "F")) + "," + P("b", "S")), 1, "S", "aF bS"}),
    [](const ::testing::TestParamInfo<CompositeCase>& p) { return "case" + std::to_string(p.index); });

TEST_F(BehaviorTreeTest, WaitSucceedsAfterItsGameSecondsOnTheFrameClock) {
    auto tree = TreeFrom(R"({"root": )" + Node("Sequence", R"({"task": "Wait", "fields": {"seconds": 0.5}},)" + P("a", "S")) + "}");
    tree->Start();
    // No owner drives this tree, so the loop only moves the frame clock and the Tick calls below
    // are the only updates.
    loop.Step();
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    loop.RunFor(0.4);
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    EXPECT_EQ(bttest::Log(), "");
    // About 0.52 seconds have now passed, more than the 0.5 asked for. Wait succeeds and the
    // sequence runs the probe in the same tick.
    loop.RunFor(0.12);
    EXPECT_EQ(tree->Tick(), TaskStatus::Success);
    EXPECT_EQ(bttest::Log(), "aS");
}

TEST_F(BehaviorTreeTest, LifecycleAwakesOnceStartsUpdatesEndsAndCompletesEveryTask) {
    auto tree = TreeFrom(R"({"root": {"task": "Sequence", "children": [
        {"task": "Probe", "fields": {"label": "a", "script": "RS", "lifecycle": true}},
        {"task": "Probe", "fields": {"label": "b", "script": "S", "lifecycle": true}}]}})");
    // Awaking by hand separates the awake entries from those of the run. The Start inside RunTicks
    // does not awake the tasks again.
    tree->Awake();
    EXPECT_EQ(bttest::Log(), "a.awake b.awake");
    bttest::g_log.clear();

    RunTicks(*tree, 2);
    // Each task ends before the next one starts, but the complete entries come only once the whole
    // tree has finished, in tree order.
    EXPECT_EQ(bttest::Log(), "a+ aR aS a- b+ bS b- a.complete b.complete");
    EXPECT_EQ(tree->Status(), TaskStatus::Success);
    EXPECT_EQ(tree->CompletedRuns(), 1);

    // A completed tree stays so until started again; a second run does not awake again.
    bttest::g_log.clear();
    EXPECT_EQ(tree->Tick(), TaskStatus::Success);
    EXPECT_EQ(bttest::Log(), "");
    // One tick is enough this time. The probe's update counter is not reset between runs, so after
    // two updates the script RS stays on its last letter and a answers S at once.
    EXPECT_EQ(RunTicks(*tree, 1), "S");
    EXPECT_EQ(bttest::Log(), "a+ aS a- b+ bS b- a.complete b.complete");
    EXPECT_EQ(tree->CompletedRuns(), 2);
}

TEST_F(BehaviorTreeTest, StopAbortsWhatRunsAndCompletesTheTree) {
    auto tree = TreeFrom(R"({"root": {"task": "Sequence", "children": [
        {"task": "Probe", "fields": {"label": "a", "script": "R", "lifecycle": true}}]}})");
    RunTicks(*tree, 1);
    bttest::g_log.clear();
    // Stop ends the running task before it tells the tasks that the tree is complete. The probe
    // logs a~ rather than a- because its last answer was Running.
    tree->Stop();
    EXPECT_EQ(bttest::Log(), "a~ a.complete");
    EXPECT_EQ(tree->Status(), TaskStatus::Inactive);
    EXPECT_FALSE(tree->Root()->IsRunning());
    // A fresh run starts the task again rather than resuming it.
    bttest::g_log.clear();
    RunTicks(*tree, 1);
    EXPECT_EQ(bttest::Log(), "a+ aR");
}

TEST_F(BehaviorTreeTest, ResetPutsEveryTaskBackToItsDefaults) {
    auto tree = TreeFrom(R"({"root": {"task": "Sequence", "children": [
        {"task": "Probe", "fields": {"label": "a", "script": "F", "lifecycle": true, "count": 7}}]}})");
    auto* a = tree->TasksOf<bttest::Probe>().front();
    // The tree was never started, so a.reset is the only entry: resetting neither awakes nor
    // starts a task.
    tree->ResetTasks();
    EXPECT_EQ(bttest::Log(), "a.reset");
    // The probe restores its script and count from the values F and 7 in the text, but keeps its
    // label.
    EXPECT_EQ(a->script, "S");
    EXPECT_EQ(a->count.Get(), 0);
    // Parallel's policies, a runtime task's own reset.
    auto p = TreeFrom(R"({"root": {"task": "Parallel", "fields": {"successPolicy": 0, "failurePolicy": 1}}})");
    auto* parallel = p->TasksOf<Parallel>().front();
    p->ResetTasks();
    // The text set each policy to the opposite of its default, so both have to change for this to
    // pass.
    EXPECT_EQ(parallel->successPolicy, Parallel::Policy::All);
    EXPECT_EQ(parallel->failurePolicy, Parallel::Policy::One);
}

TEST_F(BehaviorTreeTest, TasksShareTheTreesVariablesAndEachTreeHasItsOwn) {
    const std::string text = R"({"variables": {"N": {"type": "int", "value": 5}},
        "root": {"task": "Sequence", "children": [
            {"task": "Probe", "fields": {"label": "a", "count": {"var": "N"}}},
            {"task": "Probe", "fields": {"label": "b", "count": {"var": "N"}}}]}})";
    auto first = TreeFrom(text);
    auto second = TreeFrom(text);
    RunTicks(*first, 1);
    // Both probes are bound to N and each adds one on its update: 5, 6, 7. The second tree was
    // built from the same text but never ran, so its N is still 5.
    EXPECT_EQ(first->Variables().Get<int>("N"), 7);
    EXPECT_EQ(second->Variables().Get<int>("N"), 5);
    // Unbound fields keep their own values.
    auto plain = TreeFrom(R"({"root": {"task": "Probe", "fields": {"count": 2}}})");
    RunTicks(*plain, 1);
    // A count given as a plain number belongs to the probe alone: 2 plus one update is 3.
    EXPECT_EQ(plain->TasksOf<bttest::Probe>().front()->count.Get(), 3);
}

TEST_F(BehaviorTreeTest, GlobalVariablesAreSharedByEveryTreeAndReadAsTheFieldWhileMissing) {
    auto tree = TreeFrom(R"({"root": {"task": "Probe", "fields": {"count": {"global": "G"}}}})");
    // Missing: the field's own value (0) is read, and the write creates the global.
    RunTicks(*tree, 1);
    // The fallback -1 tells a global that was never created from one that was written: 0 + 1 gives
    // 1.
    EXPECT_EQ(Globals().Get<int>("G", -1), 1);
    // The binding is by name and read afresh on each update, so a value set from outside between
    // runs is picked up: 10 + 1.
    Globals().Set("G", 10);
    RunTicks(*tree, 1);
    EXPECT_EQ(Globals().Get<int>("G"), 11);
    // A global of another type reads as the field's own value, and the write replaces it.
    Globals().Set("G", 2.5f);
    // The result is 1, not 3.5 or 12. The float is passed over and the field's own value, still 0
    // because earlier writes went to the global, is raised by one.
    RunTicks(*tree, 1);
    EXPECT_EQ(Globals().Get<int>("G", -1), 1);
}

// One row of the problem table: a whole tree text with a fault in it, the report expected for it,
// and the log of the part that still runs.
struct ProblemCase {
    const char* what;
    std::string tree;
    const char* message;  // the problem, with the file and the node's path
    const char* log;      // what still runs, one tick
};

class ProblemTable : public BehaviorTreeTest, public ::testing::WithParamInterface<ProblemCase> {};

TEST_P(ProblemTable, NamesTheFileAndNodeAndLoadsTheRest) {
    const ProblemCase& c = GetParam();
    auto tree = TreeFrom(c.tree);
    bool found = false;
    // The message is matched as a part of a problem, so a row may leave out the file name, and
    // other problems in the list do no harm.
    for (const auto& p : tree->Problems()) found |= p.find(c.message) != std::string::npos;
    EXPECT_TRUE(found) << "no problem '" << c.message << "' in " << ::testing::PrintToString(tree->Problems());
    // Loading must survive the fault, so the tree is run for one tick to show what is left of it.
    RunTicks(*tree, 1);
    EXPECT_EQ(bttest::Log(), c.log);
}

// Leaves the children array, the root node and the outer object open; a row built on it must end
// with ]}} to close them.
const std::string SEQ_HEAD = R"({"root": {"task": "Sequence", "children": [)";

// The number in a path is the node's place in its parent's children, counted from 0, and a node's
// own name, if given, stands in for its task: the probe named A is reported as Sequence/A[0]. An
// unknown task takes its subtree with it, so x is never logged, yet the sequence goes on to c. A
// decorator without a child does not fail the sequence either. A field that cannot be read costs
// only that field: with script given as 5 the probe keeps its default S and logs aS.
INSTANTIATE_TEST_SUITE_P(
    Problems, ProblemTable,
    ::testing::Values(
        ProblemCase{"unknown task", SEQ_HEAD + P("a", "S") + R"(, {"task": "Bogus", "children": [)" + P("x", "S") + "]}," +
                                        P("c", "S") + "]}}",
                    "test.tree.json: Sequence/Bogus[1]: unknown task 'Bogus'", "aS cS"},
        ProblemCase{"unknown field", SEQ_HEAD + R"({"task": "Probe", "name": "A", "fields": {"label": "a", "colour": 1}}]}})",
                    "test.tree.json: Sequence/A[0]: unknown field 'colour' of Probe", "aS"},
        ProblemCase{"wrong type", SEQ_HEAD + R"({"task": "Probe", "fields": {"label": "a", "script": 5}}]}})",
                    "test.tree.json: Sequence/Probe[0]: field 'script' of Probe has the wrong type", "aS"},
        ProblemCase{"unknown variable", SEQ_HEAD + R"({"task": "Probe", "fields": {"label": "a", "count": {"var": "M"}}}]}})",
                    "Sequence/Probe[0]: unknown variable 'M'", "aS"},
        ProblemCase{"variable of another type",
                    R"({"variables": {"M": {"type": "float"}}, "root": {"task": "Sequence", "children": [)"
                    R"({"task": "Probe", "fields": {"label": "a", "count": {"var": "M"}}}]}})",
                    "Sequence/Probe[0]: variable 'M' holds float, the field takes int", "aS"},
        ProblemCase{"variable without a type",
                    R"({"variables": {"M": {"type": "number"}}, "root": )" + P("a", "S") + "}",
                    "test.tree.json: variable 'M': needs a \"type\"", "aS"},
        ProblemCase{"variable value of another type",
                    R"({"variables": {"M": {"type": "int", "value": "x"}}, "root": )" + P("a", "S") + "}",
                    "test.tree.json: variable 'M': the value is not a int", "aS"},
        ProblemCase{"decorator without a child", SEQ_HEAD + R"({"task": "Inverter"},)" + P("b", "S") + "]}}",
                    "test.tree.json: Sequence/Inverter[0]: Inverter needs exactly one child", "bS"},
        ProblemCase{"leaf with children", SEQ_HEAD + R"({"task": "Probe", "fields": {"label": "a"}, "children": [)" +
                                              P("x", "S") + "]}]}}",
                    "Sequence/Probe[0]: Probe takes no children", "aS"},
        ProblemCase{"reference outside a scene",
                    SEQ_HEAD + R"({"task": "Probe", "fields": {"label": "a", "partner": {"ref": "t"}}}]}})",
                    "Sequence/Probe[0]: reference to 't' cannot be resolved", "aS"}),
    [](const ::testing::TestParamInfo<ProblemCase>& p) { return "case" + std::to_string(p.index); });

TEST_F(BehaviorTreeTest, ATreeWithoutARootNeverRuns) {
    auto tree = TreeFrom(R"({"root": {"task": "Nothing"}})");
    // The root has no parent, so its path carries no index. With its only node unknown the tree
    // has nothing to run, and starting or ticking it is harmless.
    EXPECT_EQ(tree->Problems(), std::vector<std::string>{"test.tree.json: Nothing: unknown task 'Nothing'"});
    tree->Start();
    EXPECT_FALSE(tree->IsRunning());
    EXPECT_EQ(tree->Tick(), TaskStatus::Inactive);
}

}  // namespace
