#include <gtest/gtest.h>

#include "GlueFixture.h"
#include "core/GameComponents.h"
#include "engine/EngineComponents.h"
#include "engine/bt/TreeAssets.h"
#include "engine/data/Assets.h"
#include "glue/BehaviorValueNames.h"
#include "glue/GlobalVariables.h"

using namespace gluetest;
using game::GlobalVariables;

namespace {

TEST_F(GlueFixture, TheGamesGlobalVariablesAreTheTreesGlobals) {
    namespace names = game::BehaviorValueNames;
    GlobalVariables::Set(names::TIMER_VALUE, 45.0f);
    GlobalVariables::Set(names::GIFT_AVAILABLE, true);
    EXPECT_EQ(engine::bt::Globals().Get<float>("TimerValue"), 45.0f);
    EXPECT_TRUE(engine::bt::Globals().Get<bool>("GiftAvailable"));
    engine::bt::Globals().Set(names::CUP_COUNT, 2);
    EXPECT_TRUE(GlobalVariables::Has("CupCount"));
    EXPECT_EQ(GlobalVariables::Get<int>("CupCount"), 2);
    // Asked as another type, the fallback.
    EXPECT_EQ(GlobalVariables::Get<int>("TimerValue", -1), -1);
    // A session starting afresh empties them for the trees as well.
    GlobalVariables::Clear();
    EXPECT_EQ(engine::bt::Globals().Size(), 0u);
}

TEST_F(GlueFixture, EveryTreeOfTheContentLoadsAndBuildsWithoutProblems) {
    // The operations the trees call are the game's components' own.
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    engine::Assets::Get().SetContentRoot(RR_CONTENT_DIR);
    auto names = engine::bt::TreeAssets::Names();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        auto definition = engine::bt::TreeAssets::Load(name);
        ASSERT_NE(definition, nullptr) << name;
        EXPECT_TRUE(definition->problems.empty()) << name << ": " << definition->problems.front();
        // Built as a scene would build it (the ids belong to the scene, absent here).
        engine::bt::BehaviorTree tree(definition, [](const std::string&, std::function<void(engine::SceneObject*)>) {});
        EXPECT_TRUE(tree.Problems().empty()) << name << ": " << tree.Problems().front();
        EXPECT_NE(tree.Root(), nullptr) << name;
    }
    engine::Assets::Get().Clear();
}

}  // namespace
