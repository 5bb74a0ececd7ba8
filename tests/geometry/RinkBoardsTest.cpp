// The rink's boards as the content keeps them: the kept tiling is what a fresh build of the
// boards' path gives, and a puck played into a rounded corner runs round it along the boards
// (a real Box2D world against the kept collider).
#include <cmath>

#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "geometry/GeometryComponents.h"
#include "geometry/SplineTilingExt.h"
#include "support/EngineFixture.h"
#include "support/PhysicsStage.h"

namespace {

using engine::Vec3;

class RinkBoards : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::RegisterEngineComponents();
        geometry::RegisterGeometryComponents();
        engine::Assets::Get().SetContentRoot(RR_CONTENT_DIR);
        engine::SceneObject* o = engine::Assets::Get().Instantiate("RinkBoards");
        ASSERT_NE(o, nullptr);
        boards = o->GetComponent<geometry::SplineTilingExt>();
        ASSERT_NE(boards, nullptr);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::Assets::Get().Clear();
    }

    geometry::SplineTilingExt* boards = nullptr;
};

// A puck (the game's size and material) on the ice, moving.
engine::Rigidbody* ShootPuck(const Vec3& from, const Vec3& velocity) {
    engine::SceneObject* puck = engine::SceneObject::Create("Puck");
    puck->GetNode().SetPosition(from);
    auto* sphere = puck->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.5f);
    sphere->SetMaterial(testsupport::PhysicsStage::PuckMaterial());
    auto* body = puck->AddComponent<engine::Rigidbody>();
    body->SetCollisionDetection(engine::CollisionDetectionMode::Continuous);
    body->SetCanSleep(false);
    body->SetVelocity(velocity);
    return body;
}

TEST_F(RinkBoards, TheKeptTilingIsWhatTheirPathBuilds) {
    ASSERT_TRUE(boards->BuiltMesh());
    EXPECT_GT(boards->BuiltMesh()->vertices.size(), 0u) << "the kept mesh is handed over when enabled";
    auto kept = engine::Assets::Get().LoadResource(boards->bakedMesh);
    auto keptCollider = engine::Assets::Get().LoadResource(boards->bakedColliderMesh);
    ASSERT_TRUE(kept && keptCollider);
    boards->Rebuild();
    EXPECT_TRUE(boards->BakedMeshJson() == *kept) << "run rinkrelay-boards to build the boards again";
    EXPECT_TRUE(boards->BakedColliderJson() == *keptCollider) << "run rinkrelay-boards to build the boards again";
}

TEST_F(RinkBoards, APuckPlayedIntoACornerRunsRoundIt) {
    // Along the near board, against it (the boards' inner face is at z = -20, the ice's edge),
    // towards the near right corner.
    engine::Rigidbody* body = ShootPuck({2, 0.1f, -19.48f}, {10, 0, 0});
    engine::SceneObject* puck = &body->GetSceneObject();

    bool leftAlongTheSide = false;
    for (int step = 0; step < 100 && !leftAlongTheSide; ++step) {
        engine::PhysicsWorld::Get().Step();
        const Vec3 p = puck->GetNode().Position(), v = body->Velocity();
        ASSERT_LT(std::abs(p.x), 10) << "inside the boards at step " << step;
        ASSERT_LT(std::abs(p.z), 20) << "inside the boards at step " << step;
        // Square corners would send it straight back; round ones turn it up the right side.
        ASSERT_GT(v.x + v.z, 0) << "turned back at step " << step;
        leftAlongTheSide = p.z > -15 && v.z > 0.9f * glm::length(v) && p.x > 8.5f;
    }
    EXPECT_TRUE(leftAlongTheSide) << "at " << puck->GetNode().Position().x << ", " << puck->GetNode().Position().z;
}

TEST_F(RinkBoards, ABounceOffAStraightBoardKeepsItsAngleWhereverItMeetsTheBoard) {
    // The wall is one surface: no join between the pieces kicks the puck off its mirror path
    // (separate pieces, as a mesh collider's triangles are, gave (-10.9, 0.9) for (10, 3)).
    for (float vz : {0.0f, 3.0f, 7.0f, -5.0f})
        for (float z : {-10.0f, -3.3f, 0.1f, 5.55f}) {
            SCOPED_TRACE(::testing::Message() << "from z " << z << " at (10, " << vz << ")");
            engine::Rigidbody* body = ShootPuck({0, 0.1f, z}, {10, 0, vz});
            for (int i = 0; i < 60; ++i) engine::PhysicsWorld::Get().Step();  // 1.2 s: one bounce
            EXPECT_NEAR(body->Velocity().x, -10, 1e-3f);
            EXPECT_NEAR(body->Velocity().z, vz, 1e-3f);
            body->GetSceneObject().SetActive(false);
        }
}

TEST_F(RinkBoards, TheStraightSidesStandWhereTheSquareBoardsStood) {
    // The ice's edges, where the bot's casts and the puck meet the boards along the sides.
    engine::PhysicsWorld::Get().Step();
    struct Case {
        Vec3 from, direction, normal;
        float distance;
    };
    const Case cases[] = {
        {{0, 0, -10}, {1, 0, 0}, {-1, 0, 0}, 9.5f},
        {{0, 0, -10}, {-1, 0, 0}, {1, 0, 0}, 9.5f},
        {{0, 0, 0}, {0, 0, 1}, {0, 0, -1}, 19.5f},
        {{4, 0, 0}, {0, 0, -1}, {0, 0, 1}, 19.5f},
    };
    for (const Case& c : cases) {
        auto hit = engine::Physics::CircleCast(c.from, 0.5f, c.direction, 100);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->distance, c.distance, 0.02f);
        EXPECT_NEAR(glm::distance(hit->normal, c.normal), 0, 1e-3f);
    }
    // Towards the corner itself the rounded board is met first: square corners would stop the
    // puck at x = 9.5, 21.2 along this line (the round one at about 20.4).
    auto corner = engine::Physics::CircleCast({0, 0, 0}, 0.5f, engine::Normalize(Vec3(10, 0, 20)), 100);
    ASSERT_TRUE(corner);
    EXPECT_LT(corner->distance, 20.9f);
    EXPECT_LT(corner->normal.x, -0.3f) << "the round board faces back into the corner's middle";
    EXPECT_LT(corner->normal.z, -0.3f);
}

}  // namespace
