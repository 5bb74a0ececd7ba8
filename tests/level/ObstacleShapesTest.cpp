// The shape kinds size their body and collider from the designer's numbers; the hinged stick
// swings until the level ends; breakable obstacles break at the puck; the shipped templates load.
#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "engine/data/Assets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/render/ParticleSystem.h"
#include "level/BoxObstacle.h"
#include "level/DestructableObstacle.h"
#include "level/FreeObstacle.h"
#include "level/ObstacleFixture.h"
#include "level/RoundObstacle.h"
#include "level/StickObstacle.h"
#include "support/LogCapture.h"

using namespace game;
using engine::SceneObject;
using engine::Vec3;

namespace {

// Each test builds real scene objects, fills in the designer's fields, and only then steps the
// loop, because the obstacles apply their sizes by the end of that first step. The shape tests
// compare local positions, scales and collider numbers afterwards. The hinge and breaking tests
// send a puck along +z and look at what moved or vanished.
class ObstacleShapesTest : public leveltest::ObstacleFixture {
protected:
    static SceneObject* Child(SceneObject* parent, const char* name) {
        SceneObject* c = SceneObject::Create(name);
        c->GetNode().SetParent(&parent->GetNode(), false);
        return c;
    }
    // Compares axis by axis, so a failure names the axis, with a tolerance because sums of floats
    // such as 0.42 seldom come out exact.
    static void ExpectVec(const Vec3& actual, const Vec3& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-5);
        EXPECT_NEAR(actual.y, expected.y, 1e-5);
        EXPECT_NEAR(actual.z, expected.z, 1e-5);
    }
};

TEST_F(ObstacleShapesTest, StickOfLengthFourAndWidthPointFourHasItsCapsAtTheEnds) {
    SceneObject* o = SceneObject::Create("Stick");
    auto* collider = o->AddComponent<engine::BoxCollider>();
    // No length or width is set here, so the expected numbers rest on the component's own defaults
    // and change with them.
    auto* stick = o->AddComponent<StickObstacle>();
    stick->body = Child(o, "Body");
    stick->leftCap = Child(o, "LeftCap");
    stick->rightCap = Child(o, "RightCap");
    loop.Step();
    // A cap's centre lies half a width inside the end: 4 / 2 - 0.4 / 2 = 1.8. The height 0.2 is
    // half the width, which puts the underside at y = 0.
    ExpectVec(stick->leftCap->GetNode().LocalPosition(), Vec3(-1.8f, 0.2f, 0));
    ExpectVec(stick->rightCap->GetNode().LocalPosition(), Vec3(1.8f, 0.2f, 0));
    // The caps are 0.02 larger than the stick is wide, 0.42 against 0.4.
    ExpectVec(stick->leftCap->GetNode().LocalScale(), Vec3(0.42f));
    ExpectVec(stick->rightCap->GetNode().LocalScale(), Vec3(0.42f));
    ExpectVec(stick->body->GetNode().LocalScale(), Vec3(4, 0.4f, 0.4f));
    ExpectVec(stick->body->GetNode().LocalPosition(), Vec3(0, 0.2f, 0));
    ExpectVec(collider->Center(), Vec3(0, 0.2f, 0));
    ExpectVec(collider->Size(), Vec3(4, 0.4f, 0.4f));
    // The bounding size is given as half extents, so a length of 4 reads as 2.
    ExpectVec(stick->BoundingSize(), Vec3(2, 0.2f, 0.2f));
}

TEST_F(ObstacleShapesTest, BoxAndRoundObstaclesStandOnTheIce) {
    SceneObject* b = SceneObject::Create("Box");
    auto* boxCollider = b->AddComponent<engine::BoxCollider>();
    auto* box = b->AddComponent<BoxObstacle>();
    box->body = Child(b, "Body");
    box->width = 2;
    box->height = 3;
    SceneObject* r = SceneObject::Create("Round");
    // Ten units along x keep the round obstacle clear of the box, as both stand in the same world.
    r->GetNode().SetPosition(Vec3(10, 0, 0));
    auto* capsule = r->AddComponent<engine::CapsuleCollider>();
    auto* round = r->AddComponent<RoundObstacle>();
    round->body = Child(r, "Body");
    round->diameter = 1.5f;
    round->height = 2;
    loop.Step();

    // The width serves for both x and z, so the footprint is square; the body is raised by half
    // its height, 3 / 2 = 1.5.
    ExpectVec(box->body->GetNode().LocalScale(), Vec3(2, 3, 2));
    ExpectVec(box->body->GetNode().LocalPosition(), Vec3(0, 1.5f, 0));
    ExpectVec(boxCollider->Center(), Vec3(0, 1.5f, 0));
    ExpectVec(box->BoundingSize(), Vec3(1, 1.5f, 1));

    // The y scale is half the height, 2 / 2 = 1, while x and z take the full diameter.
    ExpectVec(round->body->GetNode().LocalScale(), Vec3(1.5f, 1, 1.5f));
    ExpectVec(round->body->GetNode().LocalPosition(), Vec3(0, 1, 0));
    ExpectVec(capsule->Center(), Vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(capsule->Radius(), 0.75f);
    // The capsule's height is the obstacle's height plus its diameter, 2 + 1.5 = 3.5, so it
    // changes with both fields.
    EXPECT_FLOAT_EQ(capsule->Height(), 3.5f);
    ExpectVec(round->BoundingSize(), Vec3(0.75f, 1, 0.75f));
}

// A stick hinged at its object's origin, reaching out to +x, at rest across the puck's path.
struct HingedStick {
    FreeObstacle* stick;
    engine::Rigidbody* body;
    engine::HingeJoint* joint;
};
HingedStick MakeHingedStick(const Vec3& at) {
    SceneObject* o = SceneObject::Create("HingedStick");
    o->GetNode().SetPosition(at);
    o->AddComponent<engine::BoxCollider>();
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->SetMass(2);
    rb->SetAngularDrag(2);
    auto* joint = o->AddComponent<engine::HingeJoint>();
    auto* stick = o->AddComponent<FreeObstacle>();
    // Must be set before the first step, which is when the offset is applied.
    stick->offsetCenter = 1.8f;
    return {stick, rb, joint};
}

TEST_F(ObstacleShapesTest, HingedStickIsShiftedOffItsHingeAndSwingsWhenHit) {
    HingedStick h = MakeHingedStick(Vec3(0, 0, 0));
    SceneObject* body = SceneObject::Create("Body");
    body->GetNode().SetParent(&h.stick->GetNode(), false);
    h.stick->body = body;
    loop.Step();
    auto* collider = h.stick->GetComponent<engine::BoxCollider>();
    // Collider and body shift together by offsetCenter while the object's origin stays at the
    // hinge.
    ExpectVec(collider->Center(), Vec3(1.8f, 0.2f, 0));
    ExpectVec(body->GetNode().LocalPosition(), Vec3(1.8f, 0.2f, 0));

    // The puck covers the 3 units to the stick in about 0.25 s, leaving the rest of the 0.6 s for
    // the swing. At x = 3 it strikes well away from the hinge, which gives it leverage.
    MakePuck(Vec3(3, 0, -3), Vec3(0, 0, 12));
    loop.RunFor(0.6);
    ASSERT_TRUE(h.joint->IsConnected());
    // The absolute value accepts a swing in either direction.
    EXPECT_GT(std::abs(h.joint->Angle()), 5) << "the puck should have set it swinging";
    EXPECT_LT(engine::Distance(h.stick->GetNode().Position(), Vec3(0)), 0.05f) << "it turns about its hinge";
}

TEST_F(ObstacleShapesTest, HingedStickIsFrozenAndUnhingedWhenTheLevelEnds) {
    HingedStick h = MakeHingedStick(Vec3(0, 0, 0));
    loop.Step();
    GameEvents::OnLevelEnd(LevelEndType::Default);
    // Checked before any step: the freeze happens inside the event itself, while the joint is
    // looked for only after a step.
    EXPECT_EQ(h.body->Constraints(), engine::RigidbodyConstraints::FreezeAll);
    loop.Step();
    // Asks the object again instead of using h.joint, which points at a component that is gone by
    // now.
    EXPECT_EQ(h.stick->GetComponent<engine::HingeJoint>(), nullptr);

    engine::Quat before = h.stick->GetNode().Rotation();
    Vec3 at = h.stick->GetNode().Position();
    // The same throw that swings the hinged stick in the test above, so a stick that stays still
    // here is held by the freeze.
    MakePuck(Vec3(3, 0, -3), Vec3(0, 0, 12));
    loop.RunFor(0.6);
    EXPECT_LT(engine::Angle(h.stick->GetNode().Rotation(), before), 0.01f);
    EXPECT_LT(engine::Distance(h.stick->GetNode().Position(), at), 1e-4f);
}

// A breakable block at z = 0 with its effect as a child.
DestructableObstacle* MakeBreakable(const Vec3& at) {
    SceneObject* o = SceneObject::Create("Breakable");
    o->GetNode().SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->SetSize(Vec3(2, 1, 0.4f));
    auto* breakable = o->AddComponent<DestructableObstacle>();
    SceneObject* fx = SceneObject::Create("Shards");
    fx->GetNode().SetParent(&o->GetNode(), false);
    fx->GetNode().SetLocalPosition(Vec3(0, 0.5f, 0));
    auto* ps = fx->AddComponent<engine::ParticleSystem>();
    // With automatic play and looping off, particles can only come from the obstacle starting the
    // burst.
    ps->playOnAwake = false;
    ps->looping = false;
    ps->burstCount = 10;
    breakable->effectOnDestruct = ps;
    return breakable;
}

TEST_F(ObstacleShapesTest, PuckBreaksABreakableObstacleAndItsEffectPlaysInPlace) {
    DestructableObstacle* breakable = MakeBreakable(Vec3(0, 0, 0));
    // A Ref turns false when its object is destroyed, whereas the plain pointer would dangle after
    // the hit.
    engine::Ref<DestructableObstacle> alive(breakable);
    engine::Ref<engine::ParticleSystem> effect(breakable->effectOnDestruct.Get());
    MakePuck(Vec3(0, 0, -3), Vec3(0, 0, 10));
    loop.RunFor(0.5);
    EXPECT_FALSE(alive);
    ASSERT_TRUE(effect);
    // The effect has to leave its parent before the obstacle is destroyed, or it would go with it;
    // it must also keep its world position.
    EXPECT_EQ(effect->GetNode().Parent(), nullptr);
    ExpectVec(effect->GetNode().Position(), Vec3(0, 0.5f, 0));
    EXPECT_GT(effect->ParticleCount(), 0u);
}

TEST_F(ObstacleShapesTest, OtherBodiesDoNotBreakIt) {
    DestructableObstacle* breakable = MakeBreakable(Vec3(0, 0, 0));
    engine::Ref<DestructableObstacle> alive(breakable);
    game::Disk* notAPuck = MakePuck(Vec3(0, 0, -3), Vec3(0, 0, 10));
    // Only the tag differs from the puck that breaks the block, so this shows that the tag
    // decides, not the speed or the shape.
    notAPuck->GetSceneObject().SetTag(engine::UNTAGGED);
    loop.RunFor(0.5);
    EXPECT_TRUE(alive);
    // A reversed z velocity proves that the body did reach the block, so the block did not survive
    // merely by being missed.
    EXPECT_LT(notAPuck->rigidBody->Velocity().z, 0) << "it bounced off";
}

TEST_F(ObstacleShapesTest, EveryObstacleTemplateLoadsCleanly) {
    for (const char* name :
         {"BoxObstacle", "RoundObstacle", "StickObstacle", "MovingObstacle", "SpinningObstacle",
          "HingedStick", "BreakableObstacle", "HealthObstacle", "MovingGates", "Boss"}) {
        // A new capture for each template ties a warning to the template that caused it.
        testsupport::LogCapture log;
        SceneObject* o = engine::Assets::Get().Instantiate(name);
        ASSERT_NE(o, nullptr) << name;
        loop.Step();
        EXPECT_TRUE(log.Messages(spdlog::level::warn).empty())
            << name << ": "
            << (log.Messages(spdlog::level::warn).empty() ? "" : log.Messages(spdlog::level::warn)[0]);
        engine::Destroy(o);
        // Lets the destruction take effect before the next template is made, so that no two of
        // them share the world.
        loop.Step();
    }
}

}  // namespace
