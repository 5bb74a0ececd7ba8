// Health bars and health obstacles: the bar's text, fill and shake; an obstacle that takes three
// hits from the puck, one that breaks at the first, and bodies that are not the puck.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "level/HealthBar.h"
#include "level/HealthObstacle.h"
#include "level/ObstacleController.h"
#include "level/ObstacleFixture.h"

using namespace game;
using engine::SceneObject;
using engine::Vec3;

namespace {

class HealthObstacleTest : public leveltest::ObstacleFixture {
protected:
    static SceneObject* Child(SceneObject* parent, const char* name) {
        SceneObject* c = SceneObject::Create(name);
        c->GetNode().SetParent(&parent->GetNode(), false);
        return c;
    }
    // A bar with its fill, shaken slider and text, under `parent` when given.
    static HealthBar* MakeBar(SceneObject* parent = nullptr) {
        SceneObject* o = SceneObject::Create("HealthBar");
        if (parent) o->GetNode().SetParent(&parent->GetNode(), false);
        auto* bar = o->AddComponent<HealthBar>();
        bar->healthBar = Child(o, "Slider");
        bar->fillBar = Child(bar->healthBar.Get(), "Fill");
        bar->healthValue = Child(o, "Value")->AddComponent<engine::TextMesh>();
        return bar;
    }
    static engine::ParticleSystem* MakeEffect(SceneObject* parent, const char* name) {
        auto* ps = Child(parent, name)->AddComponent<engine::ParticleSystem>();
        ps->playOnAwake = false;
        ps->looping = false;
        ps->burstCount = 5;
        return ps;
    }
    // A still health obstacle at z = 0: its body a box on a child, its own kinematic body.
    HealthObstacle* MakeHealthObstacle(int health) {
        SceneObject* o = SceneObject::Create("HealthObstacle");
        o->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        Child(o, "Body")->AddComponent<engine::BoxCollider>();
        auto* h = o->AddComponent<HealthObstacle>();
        h->health = health;
        h->amplitude = Vec3(0);
        h->bodySize = Vec3(2, 1, 0.5f);
        h->bodyPosition = Vec3(0, 0.5f, 0);
        h->healthBar = MakeBar(o);
        h->hitEffect = MakeEffect(o, "Hit");
        h->destructEffect = MakeEffect(o, "Destruct");
        return h;
    }
    // The body collider's node carries the body's size and place; the bounding size follows it.
    static void ExpectBody(HealthObstacle* h) {
        engine::Node& body = h->GetNode().Find("Body")->Owner().GetNode();
        EXPECT_EQ(body.LocalScale(), h->bodySize);
        EXPECT_EQ(body.LocalPosition(), h->bodyPosition);
        EXPECT_NEAR(h->BoundingSize().x, h->bodySize.x / 2, 1e-4);
        EXPECT_NEAR(h->BoundingSize().z, h->bodySize.z / 2, 1e-4);
    }
    // Sends the puck at the obstacle from 3 units in front and lets it bounce back.
    void Shoot(game::Disk*& puck, const Vec3& from = Vec3(0, 0, -3)) {
        if (!puck)
            puck = MakePuck(from, Vec3(0, 0, 10));
        else
            Throw(puck, from, Vec3(0, 0, 10));
        loop.RunFor(0.5);
    }
};

TEST_F(HealthObstacleTest, BarShowsHealthOverMaximum) {
    HealthBar* bar = MakeBar();
    bar->Setup(3);
    EXPECT_EQ(bar->Text(), "3/3");
    EXPECT_FLOAT_EQ(bar->fillBar->GetNode().LocalScale().x, 1);
    bar->OnHit(2);
    EXPECT_EQ(bar->Text(), "2/3");
    EXPECT_FLOAT_EQ(bar->FillAmount(), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(bar->fillBar->GetNode().LocalScale().x, 2.0f / 3.0f);
    bar->SetHealth(0);
    EXPECT_EQ(bar->Text(), "0/3");
    EXPECT_FLOAT_EQ(bar->GetTargetFillAmount(), 0);
}

TEST_F(HealthObstacleTest, BarWithoutMaximumShowsEmptyNotNaN) {
    HealthBar* bar = MakeBar();
    bar->Setup(0);
    EXPECT_EQ(bar->Text(), "0/0");
    EXPECT_EQ(bar->GetTargetFillAmount(), 0);
    EXPECT_EQ(bar->fillBar->GetNode().LocalScale().x, 0);
}

TEST_F(HealthObstacleTest, AHitShakesTheBarAndANewHitFinishesTheShakeFirst) {
    HealthBar* bar = MakeBar();
    bar->Setup(3);
    engine::Node& slider = bar->healthBar->GetNode();
    bar->OnHit(2);
    loop.RunFor(0.2);
    EXPECT_NE(slider.LocalScale(), Vec3(1)) << "shaking";
    bar->OnHit(1);  // the first shake ends on its start before the next one begins
    loop.RunFor(0.6);
    EXPECT_EQ(slider.LocalScale(), Vec3(1));
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

TEST_F(HealthObstacleTest, ThreeHitsByThePuckBreakIt) {
    HealthObstacle* h = MakeHealthObstacle(3);
    engine::Ref<HealthObstacle> alive(h);
    engine::Ref<engine::ParticleSystem> destruct(h->destructEffect.Get());
    HealthBar* bar = h->healthBar.Get();
    loop.Step();
    EXPECT_TRUE(bar->GetSceneObject().ActiveSelf());
    EXPECT_EQ(bar->Text(), "3/3");
    ExpectBody(h);

    game::Disk* puck = nullptr;
    Shoot(puck);
    EXPECT_EQ(h->CurrentHealth(), 2);
    EXPECT_EQ(bar->Text(), "2/3");
    EXPECT_TRUE(h->hitEffect->IsPlaying() || h->hitEffect->ParticleCount() > 0);
    Shoot(puck);
    EXPECT_EQ(h->CurrentHealth(), 1);
    EXPECT_FALSE(h->IsDestructed());
    Shoot(puck);
    EXPECT_FALSE(alive);
    ASSERT_TRUE(destruct);
    EXPECT_EQ(destruct->GetNode().Parent(), nullptr);
    EXPECT_GT(destruct->ParticleCount(), 0u);
    // The controller keeps its entry and skips it.
    EXPECT_EQ(ObstacleController::Instance()->Nodes().Get(0), nullptr);
    loop.RunFrames(5);
}

TEST_F(HealthObstacleTest, OneHitPointHidesTheBarAndBreaksAtTheFirstHit) {
    HealthObstacle* h = MakeHealthObstacle(1);
    engine::Ref<HealthObstacle> alive(h);
    loop.Step();
    EXPECT_FALSE(h->healthBar->GetSceneObject().ActiveSelf());
    game::Disk* puck = nullptr;
    Shoot(puck);
    EXPECT_FALSE(alive);
}

TEST_F(HealthObstacleTest, OtherBodiesTouchingItChangeNothing) {
    HealthObstacle* h = MakeHealthObstacle(1);
    engine::Ref<HealthObstacle> alive(h);
    loop.Step();
    game::Disk* other = MakePuck(Vec3(0, 0, -3), Vec3(0, 0, 10));
    other->GetSceneObject().SetTag(engine::UNTAGGED);
    loop.RunFor(0.5);
    EXPECT_TRUE(alive);
    EXPECT_EQ(h->CurrentHealth(), 1);
}

}  // namespace
