// Queries, and the footprints they see: the plane mapping, each collider kind, scale and
// shape changes.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "PhysicsFixture.h"

using namespace engine;
using physicstest::PhysicsTest;

namespace {

TEST_F(PhysicsTest, RaycastFindsTheNearestSelectedCollider) {
    MakeBox("Near", {3, 0, 0}, {1, 1, 1}, 0, OBSTACLE_LAYER);
    MakeBox("Far", {6, 0, 0}, {1, 1, 1}, 0, BORDER_LAYER);
    SceneObject* zone = MakeBox("Zone", {1.5f, 0, 0}, {1, 1, 1});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);

    auto hit = Physics::Raycast({0, 5, 0}, {1, 3, 0});  // height does not count
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Name(), "Near");
    EXPECT_NEAR(hit->distance, 2.5f, 0.02f);
    EXPECT_NEAR(hit->point.x, 2.5f, 0.02f);
    EXPECT_EQ(hit->point.y, 0.0f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-5f);

    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerBit(BORDER_LAYER))->collider->Name(), "Far");
    EXPECT_EQ(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10, ALL_LAYERS, true)->collider->Name(), "Zone");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 2.0f));     // too short
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}));          // nothing that way
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}));           // straight up: no direction on the plane
    EXPECT_EQ(Physics::Raycast({3, 0, 0}, {1, 0, 0})->collider->Name(), "Far");  // starts inside Near
}

TEST_F(PhysicsTest, CircleCastStopsARadiusEarlierAndFacesTheCaster) {
    MakeBox("Wall", {5, 0, 0}, {1, 1, 4});
    MakeBox("Post", {0, 0, 5}, {0.4f, 1, 0.4f});
    auto hit = Physics::CircleCast({0, 0, 1.8f}, 0.5f, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Name(), "Wall");
    EXPECT_NEAR(hit->distance, 4.0f, 0.03f);
    EXPECT_NEAR(hit->point.x, 4.5f, 0.03f);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
    // A ray along the same line passes the wall's end; the circle's edge does not.
    EXPECT_FALSE(Physics::Raycast({0, 0, 2.2f}, {1, 0, 0}, 10));
    EXPECT_TRUE(Physics::CircleCast({0, 0, 2.2f}, 0.5f, {1, 0, 0}, 10));
    // Starting inside: hit at once.
    auto inside = Physics::CircleCast({0, 0, 4.8f}, 0.5f, {1, 0, 0});
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->collider->Name(), "Post");
    EXPECT_EQ(inside->distance, 0.0f);
}

TEST_F(PhysicsTest, OverlapCircleListsEveryColliderItTouchesInCreationOrder) {
    MakeBox("A", {2, 0, 0}, {1, 1, 1});
    MakeBox("B", {-2, 0, 0}, {1, 1, 1}, 0, OBSTACLE_LAYER);
    MakeBox("C", {0, 0, 5}, {1, 1, 1});
    SceneObject* t = MakeBox("T", {0, 0, -1}, {1, 1, 1});
    t->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->Name());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapCircle({0, 0, 0}, 1.6f)), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(names(Physics::OverlapCircle({0, 0, 0}, 1.6f, ALL_LAYERS, true)),
              (std::vector<std::string>{"A", "B", "T"}));
    EXPECT_EQ(names(Physics::OverlapCircle({0, 0, 0}, 1.6f, ~LayerBit(OBSTACLE_LAYER))), (std::vector<std::string>{"A"}));
}

TEST_F(PhysicsTest, YawOfTheNodeTurnsTheFootprintTheSameWay) {
    // A cube placed at local +x = 2. A yaw of 90 degrees (from +z towards +x) takes local +x to
    // world -z, so the cube must be found at z = -2, where the node's own transform puts it.
    SceneObject* o = SceneObject::Create("Arm");
    auto* box = o->AddComponent<BoxCollider>();
    box->SetCenter({2, 0, 0});
    o->GetNode().SetRotation(AngleAxis(90, VEC3_UP));
    Vec3 expected = o->GetNode().TransformPoint({2, 0, 0});
    ASSERT_NEAR(expected.z, -2.0f, 1e-5f);
    PhysicsWorld::Get().SyncTransforms();
    auto hit = Physics::Raycast({0, 0, -10}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.z, expected.z - 0.5f, 0.02f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 10}, {0, 0, -1}, 9.0f));  // nothing at z = +2
    // The box's bounds agree.
    EXPECT_NEAR(box->Bounds().center.z, -2.0f, 1e-4f);
    // And Box2D holds the body turned the other way round: a yaw of 90 degrees is -pi/2.
    b2Body* body = nullptr;
    for (b2Body* b = PhysicsWorld::Get().Box2D().GetBodyList(); b && !body; b = b->GetNext())
        if (b->GetFixtureList()) body = b;  // the only one with shapes so far
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body->GetAngle(), -b2_pi / 2, 1e-5f);

    // A long box turned by 30 degrees: the ray along x at z = -1 meets its far end.
    SceneObject* plank = MakeBox("Plank", {0, 0, 20}, {4, 1, 0.2f}, 30);
    (void)plank;
    Vec3 end = plank->GetNode().TransformPoint({2, 0, 0});  // (1.73, 0, 19)
    auto h2 = Physics::Raycast({10, 0, end.z}, {-1, 0, 0});
    ASSERT_TRUE(h2);
    EXPECT_EQ(h2->collider->Name(), "Plank");
    EXPECT_NEAR(h2->point.x, end.x, 0.1f);
}

TEST_F(PhysicsTest, FootprintsOfEachColliderKind) {
    struct Probe {
        Vec3 from, dir;
        float distance;  // < 0: must miss
    };
    auto check = [](const char* what, std::initializer_list<Probe> probes) {
        PhysicsWorld::Get().SyncTransforms();  // nodes moved since the last step
        for (const Probe& p : probes) {
            SCOPED_TRACE(std::string(what) + " from " + std::to_string(p.from.x) + "," + std::to_string(p.from.z));
            auto hit = Physics::Raycast(p.from, p.dir, 20);
            if (p.distance < 0) {
                EXPECT_FALSE(hit);
            } else {
                ASSERT_TRUE(hit);
                EXPECT_NEAR(hit->distance, p.distance, 0.03f);
            }
        }
    };
    // Sphere, scaled by its node's largest scale component.
    SceneObject* ball = SceneObject::Create("Ball");
    ball->GetNode().SetLocalScale({1, 3, 2});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    check("sphere", {{{-10, 0, 0}, {1, 0, 0}, 8.5f}});
    ball->SetActive(false);

    // Capsule upright: a circle; lying along x: a stadium 4 long.
    SceneObject* cap = SceneObject::Create("Capsule");
    auto* capsule = cap->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(4);
    check("upright capsule", {{{-10, 0, 0}, {1, 0, 0}, 9.5f}, {{0, 0, -10}, {0, 0, 1}, 9.5f}});
    capsule->SetDirection(0);
    check("lying capsule", {{{-10, 0, 0}, {1, 0, 0}, 8.0f}, {{1.5f, 0, -10}, {0, 0, 1}, 9.5f}, {{-10, 0, 0.6f}, {1, 0, 0}, -1}});
    // Lying down by the node's rotation instead gives the same footprint.
    capsule->SetDirection(1);
    cap->GetNode().SetRotation(AngleAxis(90, VEC3_FORWARD));
    check("tilted capsule", {{{-10, 0, 0}, {1, 0, 0}, 8.0f}});
    cap->SetActive(false);

    // Mesh: an L seen from above (a 2 x 2 square missing its +x +z quarter), as triangles at y = 0.
    std::vector<Vec3> v{{-1, 0, -1}, {1, 0, -1}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {-1, 0, 1}};
    std::vector<int> tris{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5};
    SceneObject* mesh = SceneObject::Create("Mesh");
    auto* mc = mesh->AddComponent<MeshCollider>();
    mc->SetMesh(v, tris);
    check("concave mesh", {{{10, 0, 0.5f}, {-1, 0, 0}, 10.0f}, {{10, 0, -0.5f}, {-1, 0, 0}, 9.0f}});
    mc->SetConvex(true);  // the hull fills the notch
    check("convex mesh", {{{10, 0, 0.5f}, {-1, 0, 0}, 9.5f}});
}

TEST_F(PhysicsTest, ShapeAndScaleChangesRebuildTheFootprint) {
    SceneObject* o = SceneObject::Create("Ball");
    auto* s = o->AddComponent<SphereCollider>();
    EXPECT_NEAR(Physics::Raycast({-10, 0, 0}, {1, 0, 0})->distance, 9.5f, 0.01f);
    s->SetRadius(2);
    EXPECT_NEAR(Physics::Raycast({-10, 0, 0}, {1, 0, 0})->distance, 8.0f, 0.01f);
    o->GetNode().SetLocalScale({2, 2, 2});  // picked up at the next sync
    PhysicsWorld::Get().SyncTransforms();
    EXPECT_NEAR(Physics::Raycast({-10, 0, 0}, {1, 0, 0})->distance, 6.0f, 0.01f);
    s->SetCenter({0, 0, 5});
    EXPECT_FALSE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}));
    EXPECT_EQ(s->Bounds().center, Vec3(0, 0, 10));
    EXPECT_EQ(s->Bounds().extents, Vec3(4, 4, 4));
}

TEST_F(PhysicsTest, ColliderWithoutAFootprintWarnsAndTouchesNothing) {
    SceneObject* o = SceneObject::Create("Sheet");
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({0, 1, 0});
    EXPECT_FALSE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}));
    EXPECT_TRUE(box->IsInWorld());
}

}  // namespace
