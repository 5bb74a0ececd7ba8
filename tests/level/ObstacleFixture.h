#pragma once
// Obstacle tests run on a real engine loop with a fresh Box2D world (GameFixture resets it), the
// engine's and the level's components registered, the packaged content, and the job workers as
// the machine has them (restored after each test).
#include <gtest/gtest.h>

#include "actors/Disk.h"
#include "engine/EngineComponents.h"
#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/jobs/Jobs.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "actors/ActorComponents.h"
#include "level/LevelComponents.h"
#include "support/GameFixture.h"

namespace leveltest {

class ObstacleFixture : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::RegisterEngineComponents();
        game::RegisterLevelComponents();
        game::RegisterActorComponents();  // the bars of bosses and obstacles face the camera
        // The packaged content: templates, materials, the puck's physics material.
        engine::Assets::Get().SetContentRoot(RR_CONTENT_DIR);
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::Assets::Get().Clear();
        engine::Jobs::SetWorkerCount(_workers);
    }

    // A puck as the game makes one: tagged "Disk", a ball with the puck's bouncy material on a
    // dynamic bullet body that never sleeps, sliding at `velocity`.
    static game::Disk* MakePuck(const engine::Vec3& at, const engine::Vec3& velocity, float radius = 0.25f) {
        using namespace engine;
        SceneObject* o = SceneObject::Create("Puck");
        o->SetTag(game::DISK_TAG);
        o->GetNode().SetPosition(at);
        auto* ball = o->AddComponent<SphereCollider>();
        ball->SetRadius(radius);
        auto material = PhysicsMaterial::Load("Physics/DiskPhysic_Mat");
        EXPECT_TRUE(material.has_value());
        if (material) ball->SetMaterial(*material);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetCollisionDetection(CollisionDetectionMode::Continuous);
        rb->SetCanSleep(false);
        rb->SetAngularDrag(0);
        rb->SetVelocity(velocity);
        auto* disk = o->AddComponent<game::Disk>();
        disk->rigidBody = rb;
        return disk;
    }
    // Sends the puck from `at` with `velocity` again.
    static void Throw(game::Disk* puck, const engine::Vec3& at, const engine::Vec3& velocity) {
        puck->GetNode().SetPosition(at);
        puck->rigidBody->SetVelocity(velocity);
    }

    int _workers = engine::Jobs::WorkerCount();
};

}  // namespace leveltest
