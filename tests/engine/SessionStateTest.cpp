// The registry of per-session statics: members reset stage by stage, a failing reset is logged
// by name and the others still run.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/SessionState.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

using engine::SessionState;

namespace {

std::vector<std::string> g_resets;

// Joined in the reverse of their stages' order, as files may happen to initialise.
const SessionState::Member gameMember("test game statics", SessionState::Stage::Game,
                                      [] { g_resets.push_back("game"); });
const SessionState::Member failingMember("test failing statics", SessionState::Stage::Engine, [] {
    g_resets.push_back("failing");
    throw std::runtime_error("stuck");
});
const SessionState::Member engineMember("test engine statics", SessionState::Stage::Engine,
                                        [] { g_resets.push_back("engine"); });
const SessionState::Member worldMember("test world statics", SessionState::Stage::World,
                                       [] { g_resets.push_back("world"); });

class SessionStateTest : public testsupport::EngineFixture {};

TEST_F(SessionStateTest, MembersResetStageByStageInTheOrderTheyJoinedAndAFailureStopsNone) {
    testsupport::LogCapture log;
    g_resets.clear();
    SessionState::ResetAll();
    EXPECT_EQ(g_resets, (std::vector<std::string>{"world", "failing", "engine", "game"}));
    EXPECT_TRUE(log.Contains("resetting the session state of test failing statics failed: stuck",
                             spdlog::level::err));

    // The engine's own singletons are members, reset after the world's objects have gone.
    std::vector<std::string> members = SessionState::Members();
    auto world = std::find(members.begin(), members.end(), "World");
    ASSERT_NE(world, members.end());
    for (const char* name : {"Tweens", "Assets", "PhysicsWorld", "Input"}) {
        auto at = std::find(members.begin(), members.end(), name);
        ASSERT_NE(at, members.end()) << name;
        EXPECT_LT(world, at) << name;
    }
}

}  // namespace
