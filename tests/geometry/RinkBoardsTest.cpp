// The rink's boards as the content keeps them: the kept tiling is what a fresh build of the
// boards' path gives, and a puck played into a rounded corner runs round it along the boards
// (a real Box2D world against the kept collider).
#include <cmath>

#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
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
    engine::SceneObject* puck = engine::SceneObject::Create("Puck");
    puck->GetNode().SetPosition({2, 0.1f, -19.48f});
    auto* sphere = puck->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.5f);
    sphere->SetMaterial(testsupport::PhysicsStage::PuckMaterial());
    auto* body = puck->AddComponent<engine::Rigidbody>();
    body->SetCollisionDetection(engine::CollisionDetectionMode::Continuous);
    body->SetCanSleep(false);
    body->SetVelocity({10, 0, 0});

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

}  // namespace
