/*
 * Gives the physics tests their shared setup, object builders and a recorder for contact
 * callbacks. A test typically builds its scene with the Make helpers, attaches a log before
 * stepping, advances the simulation, then reads the log or the body. The physics world, the
 * settings and the content root are reached through global accessors, so the fixture resets
 * physics on both sides of a test to keep one from leaking into the next.
 */
#pragma once
// Physics tests start from an empty world, a fresh Box2D world, a layer matrix where everything
// collides, and the packaged content (for the puck's material).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace physicstest {

// Writes down every contact callback its object receives.
class ContactLog : public engine::Component {
public:
    // Holds its own copy of the record, so tests can read it after the callback has returned.
    // Trigger entries leave it default-made, because a trigger callback receives only the other
    // collider.
    struct Entry {
        std::string what;   // "CollisionEnter", "TriggerExit", ...
        std::string other;  // the other object's name
        engine::Collision collision;
    };
    std::vector<Entry> entries;
    // Stays are counted but kept out of the entries, so Names() lists just enters and exits
    // however long a contact lasts.
    int collisionStays = 0, triggerStays = 0;
    // Optional hooks, skipped while empty, that let a test act from inside a callback.
    std::function<void(const engine::Collision&)> onCollisionEnter;
    std::function<void(engine::Collider&)> onTriggerEnter;

    int Count(const std::string& what) const {
        int n = 0;
        for (auto& e : entries) n += e.what == what;
        return n;
    }
    // Returns null when nothing matches, so assert on Count() first. The pointer leads into the
    // entries vector and can go stale once another callback adds to it.
    const Entry* First(const std::string& what) const {
        for (auto& e : entries)
            if (e.what == what) return &e;
        return nullptr;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : entries) out.push_back(e.what + ":" + e.other);
        return out;
    }

    void OnCollisionEnter(const engine::Collision& c) override {
        // The entry is stored before the hook runs, because the hook may destroy either object.
        // The name is taken now for the same reason.
        entries.push_back({"CollisionEnter", c.sceneObject->Name(), c});
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionStay(const engine::Collision&) override { ++collisionStays; }
    void OnCollisionExit(const engine::Collision& c) override {
        entries.push_back({"CollisionExit", c.sceneObject->Name(), c});
    }
    void OnTriggerEnter(engine::Collider& other) override {
        entries.push_back({"TriggerEnter", other.Name(), {}});
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay(engine::Collider&) override { ++triggerStays; }
    void OnTriggerExit(engine::Collider& other) override { entries.push_back({"TriggerExit", other.Name(), {}}); }
};

class PhysicsTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::PhysicsWorld::Get().Reset();
        engine::Physics::ResetSettings();
        // MakePuck loads its material by name, so the root has to be set before a test body runs.
        engine::Assets::Get().SetContentRoot(RR_CONTENT_DIR);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::PhysicsWorld::Get().Reset();
        // Tests may load a settings file or change the layer matrix, and both would otherwise
        // outlive them.
        engine::Physics::ResetSettings();
    }

    // Steps physics alone, without the frame loop; tests that rely on end-of-frame destruction use
    // loop.Step instead. A step is 0.02 s, so at speed 10 a puck covers 10 units in 50 steps.
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) engine::PhysicsWorld::Get().Step();
    }

    // The puck as the game makes it: a sphere with the puck's material on a dynamic bullet body
    // that never sleeps and has no drag.
    static engine::SceneObject* MakePuck(const engine::Vec3& at, const engine::Vec3& velocity, float radius = 0.25f,
                                         const char* name = "Puck") {
        using namespace engine;
        SceneObject* o = SceneObject::Create(name);
        o->SetTag("Disk");
        o->GetNode().SetPosition(at);
        auto* s = o->AddComponent<SphereCollider>();
        s->SetRadius(radius);
        auto material = PhysicsMaterial::Load("Physics/DiskPhysic_Mat");
        // A fatal assertion cannot be used in a function that returns a value, so the check below
        // guards the dereference when loading fails.
        EXPECT_TRUE(material.has_value());
        if (material) s->SetMaterial(*material);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetCollisionDetection(CollisionDetectionMode::Continuous);
        rb->SetCanSleep(false);
        rb->SetAngularDrag(0);
        rb->SetVelocity(velocity);
        return o;
    }

    // The size is the full edge length around the position: a box of size 1 at x = 3 has its near
    // face at x = 2.5. It gets no body of its own.
    static engine::SceneObject* MakeBox(const char* name, const engine::Vec3& at, const engine::Vec3& size,
                                        float yawDegrees = 0, int layer = 0) {
        using namespace engine;
        SceneObject* o = SceneObject::Create(name);
        o->SetLayer(layer);
        o->GetNode().SetPosition(at);
        o->GetNode().SetRotation(AngleAxis(yawDegrees, VEC3_UP));
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }

    static engine::Rigidbody* Body(engine::SceneObject* o) { return o->GetComponent<engine::Rigidbody>(); }
};

}  // namespace physicstest
