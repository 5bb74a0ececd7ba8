// The layer matrix of the project: what the ghost and super pucks pass through, changes at run
// time, and the settings file.
#include <gtest/gtest.h>

#include <fstream>

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "PhysicsFixture.h"

using namespace engine;
using physicstest::ContactLog;
using physicstest::PhysicsTest;

namespace {

TEST_F(PhysicsTest, ProjectMatrixDecidesWhatEachPuckPassesThrough) {
    ASSERT_TRUE(Physics::LoadSettings(std::string(RR_CONTENT_DIR) + "/project/physics.json"));
    struct Case {
        int puckLayer;
        int wallLayer;
        bool bounces;
    };
    const Case cases[] = {
        {DEFAULT_LAYER, OBSTACLE_LAYER, true},      {DEFAULT_LAYER, BORDER_LAYER, true},
        {GHOST_PUCK_LAYER, OBSTACLE_LAYER, false},  {GHOST_PUCK_LAYER, BREAKABLE_LAYER, false},
        {GHOST_PUCK_LAYER, BOSS_LAYER, false},      {GHOST_PUCK_LAYER, BORDER_LAYER, true},
        {GHOST_PUCK_LAYER, DEFAULT_LAYER, true},    {SUPER_PUCK_LAYER, OBSTACLE_LAYER, false},
        {SUPER_PUCK_LAYER, BREAKABLE_LAYER, true},  {SUPER_PUCK_LAYER, BOSS_LAYER, true},
        {SUPER_PUCK_LAYER, BORDER_LAYER, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("puck on " + Physics::LayerToName(c.puckLayer) + ", wall on " + Physics::LayerToName(c.wallLayer));
        World::Get().Clear();
        PhysicsWorld::Get().Reset();
        SceneObject* puck = MakePuck({0, 0, 0}, {20, 0, 0});
        puck->SetLayer(c.puckLayer);
        MakeBox("Wall", {3, 0, 0}, {1, 1, 4}, 0, c.wallLayer);
        // Triggers fire for every pair of layers, the wall's own included.
        SceneObject* coin = MakeBox("Coin", {1.5f, 0, 0}, {0.3f, 1, 0.3f}, 0, c.wallLayer);
        coin->GetComponent<BoxCollider>()->SetIsTrigger(true);
        auto* log = puck->AddComponent<ContactLog>();
        Steps(20);
        EXPECT_EQ(Body(puck)->Velocity().x < 0, c.bounces);
        EXPECT_EQ(log->Count("CollisionEnter"), c.bounces ? 1 : 0);
        EXPECT_EQ(log->Count("TriggerEnter"), c.bounces ? 2 : 1);  // through the coin and back
    }
}

TEST_F(PhysicsTest, ChangingALayerOrTheMatrixTakesEffectAtTheNextStep) {
    MakeBox("Wall", {3, 0, 0}, {1, 1, 4}, 0, OBSTACLE_LAYER);
    SceneObject* puck = MakePuck({0, 0, 0}, {20, 0, 0});
    Physics::IgnoreLayerCollision(GHOST_PUCK_LAYER, OBSTACLE_LAYER);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(OBSTACLE_LAYER, GHOST_PUCK_LAYER));
    puck->SetLayer(GHOST_PUCK_LAYER);  // as the puck's mode switches it
    Steps(20);
    EXPECT_GT(puck->GetNode().Position().x, 4.0f);

    // Back on the default layer it hits the wall from behind.
    puck->SetLayer(DEFAULT_LAYER);
    Body(puck)->SetVelocity({-20, 0, 0});
    Steps(20);
    EXPECT_GT(puck->GetNode().Position().x, 3.5f);
    EXPECT_GT(Body(puck)->Velocity().x, 0.0f);

    // The matrix changed while touching: the contact is dropped at the next step.
    Physics::IgnoreLayerCollision(DEFAULT_LAYER, OBSTACLE_LAYER);
    Body(puck)->SetVelocity({-20, 0, 0});
    Steps(20);
    EXPECT_LT(puck->GetNode().Position().x, 2.0f);
}

TEST_F(PhysicsTest, SettingsFileTakesNamesOrNumbersAndSkipsBadEntries) {
    testsupport::TempDir dir;
    std::ofstream(dir / "physics.json") << R"({
        "layers": {"8": "Obstacle", "16": "GhostPuck", "x": "Nothing", "40": "TooHigh"},
        "ignore": [["GhostPuck", "Obstacle"], [3, 4], ["Unknown", 2], [1], 7]
    })";
    testsupport::LogCapture log;
    ASSERT_TRUE(Physics::LoadSettings(dir / "physics.json"));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(16, 8));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 3));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 8));
    EXPECT_EQ(Physics::NameToLayer("GhostPuck"), 16);
    EXPECT_EQ(Physics::NameToLayer("Nothing"), -1);
    EXPECT_TRUE(log.Contains("layer entry 'x'", spdlog::level::warn));
    EXPECT_TRUE(log.Contains("layer entry '40'", spdlog::level::warn));
    EXPECT_EQ(log.Messages(spdlog::level::warn).size(), 5u);

    // A file that cannot be used leaves the matrix as it was.
    std::ofstream(dir / "broken.json") << "[1, 2";
    EXPECT_FALSE(Physics::LoadSettings(dir / "broken.json"));
    EXPECT_FALSE(Physics::LoadSettings(dir / "missing.json"));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(16, 8));
}

}  // namespace
