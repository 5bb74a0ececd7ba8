// Chain colliders: one wall along a line of points, with one face, that casts and overlaps see
// segment by segment.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/ChainCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "PhysicsFixture.h"

using namespace engine;
using physicstest::PhysicsTest;

namespace {

// A square loop of side 10 round the origin, wound one way or the other seen from above.
ChainCollider* Square(bool clockwise) {
    std::vector<Vec3> points{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    if (clockwise) std::reverse(points.begin(), points.end());
    auto* c = SceneObject::Create("Wall")->AddComponent<ChainCollider>();
    c->SetChain(points, true);
    return c;
}

Rigidbody* Ball(const Vec3& at, const Vec3& velocity) {
    SceneObject* o = SceneObject::Create("Ball");
    o->GetNode().SetPosition(at);
    o->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* body = o->AddComponent<Rigidbody>();
    body->SetCanSleep(false);
    body->SetVelocity(velocity);
    return body;
}

TEST_F(PhysicsTest, AChainLoopStopsWhatComesFromTheRightOfTheWayItRuns) {
    struct Case {
        bool clockwise;
        bool keepsIn;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.clockwise ? "clockwise" : "anticlockwise");
        World::Get().Clear();
        PhysicsWorld::Get().Reset();
        Square(c.clockwise);
        Rigidbody* ball = Ball({0, 0, 0}, {8, 0, 0});
        for (int i = 0; i < 100; ++i) PhysicsWorld::Get().Step();
        const float x = ball->GetNode().Position().x;
        if (c.keepsIn)
            EXPECT_LT(std::abs(x), 5);
        else
            EXPECT_GT(x, 5);
    }
}

TEST_F(PhysicsTest, CastsAndOverlapsMeetEverySegmentOfAChain) {
    Square(true);
    // Each side, not only the chain's first segment.
    for (const Vec3& d : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
        auto hit = Physics::CircleCast({0, 0, 0}, 0.5f, d, 20);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
        EXPECT_NEAR(glm::distance(hit->normal, -d), 0, 1e-4f);
        auto ray = Physics::Raycast({0, 0, 0}, d, 20);
        ASSERT_TRUE(ray);
        EXPECT_NEAR(ray->distance, 5, 1e-3f);
    }
    EXPECT_EQ(Physics::OverlapCircle({0, 0, 4.8f}, 0.5f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapCircle({0, 0, 0}, 0.5f).empty());
}

}  // namespace
