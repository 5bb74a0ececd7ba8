// The loop's systems changed from inside a phase: the running phase goes on over the systems it
// started with, a system added meanwhile waits for its phase's next run, and one removed meanwhile
// is not run again (its owner may be gone).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Loop.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class LoopSystemsTest : public testsupport::EngineFixture {};

TEST_F(LoopSystemsTest, SystemsChangedWhileAPhaseRuns) {
    Loop loop;
    std::vector<std::string> ran;
    Loop::SystemId doomed = 0;
    bool added = false;
    loop.AddSystem(LoopPhase::AfterUpdate, "first", [&] {
        ran.push_back("first");
        if (added) return;
        added = true;
        // Enough systems for the list to grow its storage under the running one.
        for (int i = 0; i < 40; ++i) loop.AddSystem(LoopPhase::AfterUpdate, "more", [&ran] { ran.push_back("more"); });
        loop.RemoveSystem(doomed);
    });
    doomed = loop.AddSystem(LoopPhase::AfterUpdate, "doomed", [&] { ran.push_back("doomed"); });
    loop.AddSystem(LoopPhase::AfterUpdate, "last", [&] { ran.push_back("last"); });

    loop.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "last"}));

    ran.clear();
    loop.Step();
    std::vector<std::string> second{"first", "last"};
    second.insert(second.end(), 40, "more");
    EXPECT_EQ(ran, second);
}

}  // namespace
