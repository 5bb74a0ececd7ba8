#pragma once
// Actor tests start from an empty world, a fresh Box2D world in which every layer collides, the
// packaged content, every component registered, and no puck or holder source installed.
#include <memory>
#include <string>
#include <vector>

#include "actors/ActorComponents.h"
#include "actors/Disk.h"
#include "actors/DiskPrediction.h"
#include "core/CoreComponents.h"
#include "core/Haptics.h"
#include "engine/EngineComponents.h"
#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "support/GameFixture.h"

namespace actorstest {

class CountingHaptics : public game::IHapticsBackend {
public:
    void Light() override { ++light; }
    void Heavy() override { ++heavy; }
    int light = 0;
    int heavy = 0;
};

class ActorFixture : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();  // also a fresh physics world with every layer colliding
        engine::Assets::Get().SetContentRoot(RR_CONTENT_DIR);
        engine::RegisterEngineComponents();
        game::RegisterCoreComponents();
        game::RegisterActorComponents();
        game::DiskPrediction::ClearSources();
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::Assets::Get().Clear();
        game::DiskPrediction::ClearSources();
    }

    // Vibration on, a counting backend, and the clock past the gate's first interval.
    std::shared_ptr<CountingHaptics> CountHaptics() {
        auto backend = std::make_shared<CountingHaptics>();
        game::Haptics::SetBackend(backend);
        game::Haptics::SetVibrationActive(true);
        loop.RunFor(0.2);
        return backend;
    }

    // The puck as the level manager makes it: the puck's material on a dynamic bullet body that
    // never sleeps, a trail and a dust effect, and a puck mesh one unit across.
    static game::Disk* MakeDisk(const engine::Vec3& at, const engine::Vec3& velocity = engine::Vec3(0), float speed = 0,
                                const std::string& name = "Disk") {
        using namespace engine;
        SceneObject* o = SceneObject::Create(name);
        o->SetTag(game::DISK_TAG);
        o->GetNode().SetPosition(at);
        auto* sphere = o->AddComponent<SphereCollider>();
        sphere->SetRadius(0.5f);
        if (auto material = PhysicsMaterial::Load("Physics/DiskPhysic_Mat")) sphere->SetMaterial(*material);
        auto* body = o->AddComponent<Rigidbody>();
        body->SetCollisionDetection(CollisionDetectionMode::Continuous);
        body->SetCanSleep(false);
        body->SetAngularDrag(0);
        body->SetVelocity(velocity);
        SceneObject* mesh = SceneObject::Create("Mesh");
        mesh->GetNode().SetParent(&o->GetNode(), false);
        mesh->AddComponent<MeshFilter>()->kind = MeshKind::Cylinder;
        mesh->AddComponent<MeshRenderer>();
        auto* disk = o->AddComponent<game::Disk>();
        disk->sphereCollider = sphere;
        disk->rigidBody = body;
        disk->trail = Effect("Trail", o);
        disk->dust = Effect("Dust", o);
        disk->Speed = speed;
        return disk;
    }

    static engine::ParticleSystem* Effect(const std::string& name, engine::SceneObject* parent) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        if (parent) o->GetNode().SetParent(&parent->GetNode(), false);
        auto* p = o->AddComponent<engine::ParticleSystem>();
        p->playOnAwake = false;
        return p;
    }

    // A static box (a wall, or a trigger volume).
    static engine::SceneObject* MakeBox(const std::string& name, const engine::Vec3& at, const engine::Vec3& size,
                                        bool trigger = false, float yawDegrees = 0) {
        using namespace engine;
        SceneObject* o = SceneObject::Create(name);
        o->GetNode().SetPosition(at);
        o->GetNode().SetRotation(AngleAxis(yawDegrees, VEC3_UP));
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return o;
    }

    // Runs frames until `done` holds or `seconds` of game time have passed.
    template <class F>
    bool RunUntil(F&& done, double seconds = 3) {
        for (double t = 0; t < seconds; t += engine::DEFAULT_FRAME_TIME) {
            loop.Step();
            if (done()) return true;
        }
        return false;
    }
};

}  // namespace actorstest
