// Chain colliders: one wall along a line of points, with one face, that casts and overlaps see
// segment by segment.
#include <algorithm>
#include <cmath>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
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

// The nearest contact of a circle cast against every segment of a loop, each cast on its own:
// what the query must find, whichever segments it looks at.
float NearestBySegment(const std::vector<Vec3>& loop, const Vec3& from, const Vec3& d, float radius, float length) {
    float best = INFINITY;
    b2CircleShape circle;
    circle.m_radius = radius;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const Vec3& a = loop[i];
        const Vec3& b = loop[(i + 1) % loop.size()];
        b2EdgeShape edge;
        edge.SetTwoSided(b2Vec2(a.x, a.z), b2Vec2(b.x, b.z));
        b2ShapeCastInput in;
        in.proxyA.Set(&edge, 0);
        in.proxyB.Set(&circle, 0);
        in.transformA.SetIdentity();
        in.transformB.Set(b2Vec2(from.x, from.z), 0);
        in.translationB = b2Vec2(d.x * length, d.z * length);
        b2ShapeCastOutput out;
        if (b2ShapeCast(&out, &in) && out.lambda <= 1) best = std::min(best, out.lambda * length);
    }
    return best;
}

// Rounded boards: a loop of many short segments. Casts from many places in many directions,
// short and long, find the segment that a cast against each segment alone finds first.
TEST_F(PhysicsTest, CastsAlongALoopOfManySegmentsFindTheNearestOne) {
    std::vector<Vec3> loop;
    constexpr int N = 160;
    for (int i = 0; i < N; ++i) {
        const float a = -6.2831853f * static_cast<float>(i) / N;  // clockwise: keeps things in
        loop.push_back({9 * std::cos(a), 0, 14 * std::sin(a)});
    }
    SceneObject::Create("Boards")->AddComponent<ChainCollider>()->SetChain(loop, true);
    PhysicsWorld::Get().Step();
    const float radius = 0.4f;
    for (const Vec3& from : {Vec3(0, 0, 0), Vec3(5, 0, -9), Vec3(-7.5f, 0, 3), Vec3(0, 0, 12.8f)}) {
        for (int k = 0; k < 24; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / 24 + 0.05f;
            const Vec3 d(std::cos(a), 0, std::sin(a));
            for (float length : {3.0f, 40.0f}) {
                SCOPED_TRACE(testing::Message() << "from " << from.x << "," << from.z << " toward " << k << ", " << length);
                const float expected = NearestBySegment(loop, from, d, radius, length);
                auto hit = Physics::CircleCast(from, radius, d, length);
                if (!std::isfinite(expected)) {
                    EXPECT_FALSE(hit);
                    continue;
                }
                ASSERT_TRUE(hit);
                EXPECT_NEAR(hit->distance, expected, 1e-3f);
            }
        }
    }
}

}  // namespace
