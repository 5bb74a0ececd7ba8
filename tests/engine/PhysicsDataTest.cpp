// Physics components and materials as data.
#include <gtest/gtest.h>

#include "engine/data/SceneData.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "support/LogCapture.h"
#include "PhysicsFixture.h"

using namespace engine;
using namespace engine::data;
using physicstest::PhysicsTest;

namespace {

// Each object covers a different kind of input: the puck names its material as a resource, the
// stick gives one inline and has a body with no fields set, and the post carries the capsule and
// mesh shapes. The types are registered before anything is parsed or instantiated.
TEST_F(PhysicsTest, PhysicsComponentsLoadFromSceneData) {
    RegisterPhysicsComponents();
    const char* doc = R"({"objects": [
      {"id": "puck", "name": "Puck", "tag": "Disk", "position": [0, 0.1, 0], "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.3, "material": "Physics/DiskPhysic_Mat"}},
        {"type": "Rigidbody", "fields": {"mass": 2, "drag": 0, "angularDrag": 0, "collisionDetection": 1,
                                        "canSleep": false, "constraints": 32}}]},
      {"id": "stick", "name": "Stick", "layer": 8, "position": [3, 0, 0], "components": [
        {"type": "Rigidbody", "fields": {}},
        {"type": "BoxCollider", "fields": {"size": [4, 0.4, 0.4], "center": [2, 0, 0],
                                          "material": {"bounciness": 0.5, "bounceCombine": "Maximum"}}},
        {"type": "HingeJoint", "fields": {"anchor": [0, 0, 0], "connectedBody": null}}]},
      {"name": "Post", "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.2, "height": 1, "direction": 1, "isTrigger": true}},
        {"type": "MeshCollider", "fields": {"vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0,1,2], "convex": true}}]}
    ]})";
    SceneData parsed = ParseSceneData(Json::parse(doc), "stage.scene.json");
    // This is fatal because the lines below index into the result. The message after it is
    // evaluated only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(parsed.problems.empty()) << parsed.problems.front();
    auto result = Instantiate(parsed, World::Get().ActiveScene());
    ASSERT_TRUE(result.problems.empty()) << result.problems.front();

    // Roots come in the order of the "objects" array: 0 is the puck, 1 the stick, 2 the post.
    SceneObject* puck = result.roots[0];
    auto* sphere = puck->GetComponent<SphereCollider>();
    EXPECT_EQ(sphere->Radius(), 0.3f);
    EXPECT_EQ(sphere->Material().name, "Physics/DiskPhysic_Mat");
    // The document gives only the material's name, so this value and the combine mode below come
    // from the loaded resource.
    EXPECT_EQ(sphere->Material().bounciness, 1.0f);
    EXPECT_EQ(sphere->Material().frictionCombine, PhysicsMaterialCombine::Minimum);
    auto* rb = puck->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->Mass(), 2.0f);
    // Enum fields are plain numbers in the body's data: 1 reads back as Continuous, and 32 below
    // as FreezeRotationY. The inline material spells its combine mode as a word instead.
    EXPECT_EQ(rb->CollisionDetection(), CollisionDetectionMode::Continuous);
    EXPECT_FALSE(rb->CanSleep());
    EXPECT_EQ(rb->Constraints(), RigidbodyConstraints::FreezeRotationY);
    EXPECT_TRUE(rb->IsInWorld());
    EXPECT_EQ(sphere->AttachedRigidbody(), rb);

    SceneObject* stick = result.roots[1];
    // A null connectedBody still makes a working joint, one with no second body named.
    EXPECT_TRUE(stick->GetComponent<HingeJoint>()->IsConnected());
    EXPECT_EQ(stick->GetComponent<BoxCollider>()->Material().bounciness, 0.5f);
    EXPECT_TRUE(result.roots[2]->GetComponent<CapsuleCollider>()->IsTrigger());

    // And back out: the material by name where it came from a resource.
    Json written = WriteSceneData({puck, stick});
    EXPECT_EQ(written["objects"][0]["components"][0]["fields"]["material"], "Physics/DiskPhysic_Mat");
    // An inline material has no resource name to stand for it, so it is written as an object.
    // Comparing exactly works because 0.5 has an exact binary form.
    EXPECT_EQ(written["objects"][1]["components"][1]["fields"]["material"]["bounciness"], 0.5);
}

// A bad material costs one problem entry but not the collider or its object. The first component
// names a resource that does not exist, the second puts text where a number belongs, and the
// problems are listed in component order.
TEST_F(PhysicsTest, MissingMaterialFallsBackToTheDefaultAndSaysSo) {
    RegisterPhysicsComponents();
    testsupport::LogCapture log;
    SceneData parsed = ParseSceneData(Json::parse(R"({"objects": [{"name": "Wall", "components": [
        {"type": "BoxCollider", "fields": {"material": "Physics/NoSuch_Mat"}},
        {"type": "SphereCollider", "fields": {"material": {"bounciness": "high"}}}]}]})"),
                                      "x.scene.json");
    auto result = Instantiate(parsed, World::Get().ActiveScene());
    ASSERT_EQ(result.problems.size(), 2u);
    EXPECT_NE(result.problems[0].find("physics material 'Physics/NoSuch_Mat'"), std::string::npos);
    EXPECT_NE(result.problems[1].find("material"), std::string::npos);
    EXPECT_EQ(result.roots[0]->GetComponent<BoxCollider>()->Material(), PhysicsMaterial{});
}

// The cases pin the priority from low to high as Average, Minimum, Multiply, Maximum. With 0.2 on
// Minimum and 0.6 on Average the result is 0.2, not the mean 0.4; with Multiply against Minimum it
// is 0.2 * 0.6 = 0.12.
TEST(PhysicsMaterialTest, CombineModeOfHigherPriorityWins) {
    using C = PhysicsMaterialCombine;
    struct Case {
        float a;
        C ma;
        float b;
        C mb;
        float expected;
    };
    for (Case c : {Case{0.2f, C::Average, 0.6f, C::Average, 0.4f}, Case{0.2f, C::Minimum, 0.6f, C::Average, 0.2f},
                   Case{0.2f, C::Average, 0.6f, C::Multiply, 0.12f}, Case{0.2f, C::Minimum, 0.6f, C::Multiply, 0.12f},
                   Case{0.2f, C::Multiply, 0.6f, C::Maximum, 0.6f}, Case{1.0f, C::Maximum, 0.0f, C::Average, 1.0f}}) {
        EXPECT_FLOAT_EQ(CombineMaterialValues(c.a, c.ma, c.b, c.mb), c.expected);
        // Swapping the two sides must not change the result, since a contact has no fixed first
        // material.
        EXPECT_FLOAT_EQ(CombineMaterialValues(c.b, c.mb, c.a, c.ma), c.expected);
    }
}

}  // namespace
