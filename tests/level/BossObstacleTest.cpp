// The boss of a boss stage, from its packaged template inside a real stage: asleep until the
// stage is ready, hits 3/2/1 with the block turning into a trigger, death, the cup, and the
// band it slides in while it turns to the puck.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameEvents.h"
#include "engine/data/Assets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "level/BossObstacle.h"
#include "level/HealthBar.h"
#include "level/Level.h"
#include "level/ObstacleFixture.h"

using namespace game;
using engine::SceneObject;
using engine::Vec3;

namespace {

// Gates at z = 20; the boss five units in front of them, its back to them; the puck comes up
// from z = 5.
class BossObstacleTest : public leveltest::ObstacleFixture {
protected:
    Level* level = nullptr;
    BossObstacle* boss = nullptr;
    Disk* puck = nullptr;
    int hits = 0, deaths = 0;

    void SetUp() override {
        ObstacleFixture::SetUp();
        GameEvents::HitBoss.Subscribe(CallbackKey::Make(this, &BossObstacleTest::hits), [this] { ++hits; });
        GameEvents::BossIsDead.Subscribe(CallbackKey::Make(this, &BossObstacleTest::deaths),
                                         [this] { ++deaths; });
    }

    // Builds the stage (hidden, as a loaded stage is) and activates it as the level manager does.
    void MakeStage(int bossHealth) {
        SceneObject* stage = SceneObject::Create("Stage");
        level = stage->AddComponent<Level>();
        level->levelType = LevelType::Boss;
        level->bossHealth = bossHealth;
        SceneObject* gates = SceneObject::Create("Gates");
        gates->GetNode().SetParent(&stage->GetNode(), false);
        gates->GetNode().SetLocalPosition(Vec3(0, 0, 20));
        level->gates = gates;
        SceneObject* b = engine::Assets::Get().Instantiate("Boss", &stage->GetNode());
        ASSERT_NE(b, nullptr);
        b->GetNode().SetLocalPosition(Vec3(0, 0, 15));  // the template faces the players, its back to +z
        boss = b->GetComponent<BossObstacle>();
        ASSERT_NE(boss, nullptr);
        puck = MakePuck(Vec3(0, 0, 5), Vec3(0));
        level->Disk = puck;
        stage->SetActive(true);
        loop.Step();
    }
    void Ready() {
        GameEvents::OnLevelReady(LevelType::Boss);
        loop.Step();
    }
    HealthBar* Bar() const { return boss->healthBarTransform->GetComponent<HealthBar>(); }
    engine::BoxCollider* Block() const { return boss->blockingCollider.Get(); }
    // Sends the puck up the middle at the boss and gives it time to arrive.
    void Shoot() {
        Throw(puck, Vec3(0, 0, 5), Vec3(0, 0, 12));
        loop.RunFor(1.2);
    }
    float BossLocalX() const { return boss->bossTransform->GetNode().LocalPosition().x; }
};

TEST_F(BossObstacleTest, SleepsUntilItsStageIsReady) {
    MakeStage(3);
    EXPECT_FALSE(boss->Enabled());
    EXPECT_EQ(Bar()->Text(), "0/0");
    boss->OnHit();  // a hit before the stage is ready counts for nothing
    EXPECT_EQ(hits + deaths, 0);
    Ready();
    EXPECT_TRUE(boss->Enabled());
    EXPECT_EQ(boss->Health(), 3);
    EXPECT_EQ(Bar()->Text(), "3/3");
    EXPECT_FALSE(boss->cupTransform->ActiveSelf());
    EXPECT_EQ(boss->cupTransform->GetNode().LocalScale(), Vec3(0));
    EXPECT_EQ(GameEvents::LevelReady.Count(), 0u) << "it lets go of LevelReady";
}

TEST_F(BossObstacleTest, ThreeHitsByThePuck) {
    MakeStage(3);
    Ready();
    Shoot();
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(Bar()->Text(), "2/3");
    EXPECT_FALSE(Block()->IsTrigger());
    EXPECT_LT(puck->GetNode().Position().z, 14.5f) << "the block stops the puck";

    Shoot();
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(boss->Health(), 1);
    EXPECT_EQ(Bar()->Text(), "1/3");
    EXPECT_TRUE(Block()->IsTrigger());
    EXPECT_EQ(deaths, 0);

    Shoot();  // through the trigger
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(boss->IsDead());
    EXPECT_EQ(Bar()->Text(), "0/3");
    EXPECT_FALSE(Block()->Enabled());
    EXPECT_TRUE(boss->bossAnimator->GetBool(BossObstacle::IS_DEAD_FLAG));
    EXPECT_GT(puck->GetNode().Position().z, 16) << "the puck went on towards the gates";
}

TEST_F(BossObstacleTest, OneHitPointDiesAtTheFirstHitWithoutEverBecomingATrigger) {
    MakeStage(1);
    Ready();
    Shoot();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(hits, 0);
    EXPECT_FALSE(Block()->IsTrigger());
    EXPECT_FALSE(Block()->Enabled());
}

TEST_F(BossObstacleTest, HitsAfterDeathRaiseNothing) {
    MakeStage(1);
    Ready();
    boss->OnHit();
    ASSERT_EQ(deaths, 1);
    boss->OnHit();
    Shoot();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(boss->Health(), 0);
}

TEST_F(BossObstacleTest, DeathShrinksTheBarAndRaisesASpinningBobbingCup) {
    MakeStage(1);
    Ready();
    boss->OnHit();
    SceneObject* cup = boss->cupTransform.Get();
    EXPECT_TRUE(cup->ActiveSelf());
    engine::Quat turn = cup->GetNode().LocalRotation();
    loop.RunFor(0.55);
    EXPECT_NEAR(cup->GetNode().LocalScale().x, 1.5f, 1e-4);
    EXPECT_GT(engine::Angle(cup->GetNode().LocalRotation(), turn), 10);
    loop.RunFor(0.6);
    EXPECT_NEAR(boss->healthBarTransform->GetNode().LocalScale().x, 0, 1e-4);
    float y0 = cup->GetNode().Position().y;
    loop.RunFor(0.5);
    EXPECT_NE(cup->GetNode().Position().y, y0) << "bobbing towards y = 1";
    loop.RunFor(3);
    EXPECT_TRUE(cup->ActiveSelf());
}

TEST_F(BossObstacleTest, DoesNotTurnWithinTwoUnitsButStillSlides) {
    MakeStage(3);
    Ready();
    engine::Quat facing = boss->bossTransform->GetNode().Rotation();
    puck->GetNode().SetPosition(Vec3(1.2f, 0, 14));
    loop.RunFrames(10);
    EXPECT_LT(engine::Angle(boss->bossTransform->GetNode().Rotation(), facing), 1e-3f);
    // Towards the puck's side of the gates: local x is mirrored, the boss's back being to them.
    float searchRadius = std::sqrt(25.0f + 4.0f);
    float expected = -1.2f / std::sqrt(1.2f * 1.2f + 36.0f) * searchRadius;
    EXPECT_NEAR(BossLocalX(), expected, 1e-3);
    EXPECT_NEAR(boss->healthBarTransform->GetNode().LocalPosition().x, expected, 1e-3);
    EXPECT_NEAR(boss->cupTransform->GetNode().LocalPosition().x, expected, 1e-3);
}

TEST_F(BossObstacleTest, FacesAFarPuckAndKeepsToItsBand) {
    MakeStage(3);
    Ready();
    for (Vec3 at : {Vec3(-30, 0, 14), Vec3(30, 0, 14), Vec3(6, 0, 0), Vec3(-2, 0, 3), Vec3(0, 0, -10)}) {
        puck->GetNode().SetPosition(at);
        loop.RunFrames(3);
        float x = BossLocalX();
        EXPECT_GE(x, -2) << at.x;
        EXPECT_LE(x, 2) << at.x;
        engine::Node& figure = boss->bossTransform->GetNode();
        Vec3 toPuck = engine::Normalize(at - figure.Position());
        EXPECT_GT(glm::dot(figure.Forward(), toPuck), 0.999f) << "facing the puck at x " << at.x;
    }
    puck->GetNode().SetPosition(Vec3(30, 0, 14));
    loop.RunFrames(3);
    EXPECT_FLOAT_EQ(BossLocalX(), -2);  // the far edge of the band
}

}  // namespace
