// The same stage stepped twice from scratch ends in the same state, bit for bit.
#include <gtest/gtest.h>

#include <cstring>

#include "support/PhysicsStage.h"
#include "PhysicsFixture.h"

using namespace engine;
using physicstest::PhysicsTest;

namespace {

// FNV-1a over the exact bits of every position and rotation.
std::uint64_t HashStage(const testsupport::PhysicsStage& stage) {
    std::uint64_t h = 1469598103934665603ull;
    auto add = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    auto node = [&add](const Node& n) {
        Vec3 p = n.Position();
        Quat q = n.Rotation();
        add(&p, sizeof p);
        add(&q, sizeof q);
    };
    node(stage.puck->GetNode());
    Vec3 v = stage.puckBody->Velocity();
    add(&v, sizeof v);
    for (SceneObject* o : stage.obstacles) node(o->GetNode());
    return h;
}

std::uint64_t PlayStage(int steps, int& contacts) {
    testsupport::PhysicsStage stage;
    stage.Build();
    contacts = 0;
    auto* log = stage.puck->AddComponent<physicstest::ContactLog>();
    for (int i = 0; i < steps; ++i) {
        stage.MoveObstacles(FIXED_DELTA_TIME);
        PhysicsWorld::Get().Step();
    }
    contacts = static_cast<int>(log->entries.size());
    return HashStage(stage);
}

TEST_F(PhysicsTest, SameStageSteppedTwiceEndsTheSame) {
    int contactsA = 0, contactsB = 0;
    std::uint64_t a = PlayStage(500, contactsA);
    World::Get().Clear();
    PhysicsWorld::Get().Reset();
    std::uint64_t b = PlayStage(500, contactsB);
    EXPECT_EQ(a, b);
    EXPECT_EQ(contactsA, contactsB);
    EXPECT_GT(contactsA, 10);  // the puck did meet things on the way
}

}  // namespace
