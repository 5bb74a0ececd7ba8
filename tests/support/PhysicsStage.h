/*
 * Builds a fixed physics scene in the engine world and moves its kinematic bodies along paths set
 * by elapsed time alone. Build comes first and fills the puck pointers and the obstacle lists; the
 * caller then alternates MoveObstacles with its own physics steps. There is no randomness, so
 * equal step sequences give the sticks equal poses.
 */
#pragma once
// A stage of the game as the physics world sees it, written once for the determinism test and
// the physics benchmark: a rink of four boards, the puck, 8 player places (solid circles), 20
// kinematic sticks moving and spinning as the obstacle jobs move them, and 4 trigger zones.
// Header-only, so the benchmark can use it without the test libraries.
#include <cmath>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace testsupport {

struct PhysicsStage {
    static constexpr float HALF_WIDTH = 10.0f;
    static constexpr float HALF_LENGTH = 20.0f;
    static constexpr int PLACES = 8;
    static constexpr int OBSTACLES = 20;
    static constexpr int TRIGGERS = 4;

    // Build sets these pointers. They are borrowed from the world and dangle once it is cleared.
    engine::SceneObject* puck = nullptr;
    engine::Rigidbody* puckBody = nullptr;
    std::vector<engine::SceneObject*> obstacles;
    // Parallel to `obstacles`: the same index gives a stick and the centre of its swing.
    std::vector<engine::Vec3> obstacleStart;
    double time = 0;

    static engine::PhysicsMaterial PuckMaterial() {
        engine::PhysicsMaterial m;
        m.name = "Physics/DiskPhysic_Mat";
        m.friction = 0;
        m.bounciness = 1;
        // Minimum with friction 0 and Maximum with bounciness 1 ask for the puck's own values to
        // win over those of the surface it meets.
        m.frictionCombine = engine::PhysicsMaterialCombine::Minimum;
        m.bounceCombine = engine::PhysicsMaterialCombine::Maximum;
        return m;
    }

    void Build() {
        using namespace engine;
        auto board = [](const char* name, Vec3 pos, Vec3 size) {
            SceneObject* o = SceneObject::Create(name);
            o->SetLayer(BORDER_LAYER);
            o->GetNode().SetPosition(pos);
            o->AddComponent<BoxCollider>()->SetSize(size);
        };
        // The half unit puts the inner face on the rink's edge: a centre at x = -10.5 with width 1
        // covers -11 to -10. The extra 2 in length makes the side boards reach z = -21 and 21, so
        // they overlap the end boards and leave no gap at the corners.
        board("BoardLeft", {-HALF_WIDTH - 0.5f, 0.5f, 0}, {1, 1, 2 * HALF_LENGTH + 2});
        board("BoardRight", {HALF_WIDTH + 0.5f, 0.5f, 0}, {1, 1, 2 * HALF_LENGTH + 2});
        board("BoardFar", {0, 0.5f, HALF_LENGTH + 0.5f}, {2 * HALF_WIDTH + 2, 1, 1});
        board("BoardNear", {0, 0.5f, -HALF_LENGTH - 0.5f}, {2 * HALF_WIDTH + 2, 1, 1});

        for (int i = 0; i < PLACES; ++i) {
            SceneObject* o = SceneObject::Create("Place");
            // Places run from z = -16 to 15.5 in steps of 4.5, on alternating sides.
            float z = -HALF_LENGTH + 4.0f + 4.5f * static_cast<float>(i);
            o->GetNode().SetPosition({i % 2 ? 6.0f : -6.0f, 0, z});
            o->AddComponent<SphereCollider>()->SetRadius(0.6f);
        }
        for (int i = 0; i < OBSTACLES; ++i) {
            SceneObject* o = SceneObject::Create("Stick");
            o->SetLayer(OBSTACLE_LAYER);
            // Five columns by four rows: stick 7 is column 2, row 1, so it starts at x = 0, z =
            // -8.
            Vec3 start{-4.0f + 2.0f * static_cast<float>(i % 5), 0.2f, -15.0f + 7.0f * static_cast<float>(i / 5)};
            o->GetNode().SetPosition(start);
            auto* box = o->AddComponent<BoxCollider>();
            box->SetSize({2.0f, 0.4f, 0.3f});
            // Raised by half its height, the box stands on the node's origin instead of being
            // centred on it.
            box->SetCenter({0, 0.2f, 0});
            o->AddComponent<Rigidbody>()->SetIsKinematic(true);
            obstacles.push_back(o);
            obstacleStart.push_back(start);
        }
        for (int i = 0; i < TRIGGERS; ++i) {
            SceneObject* o = SceneObject::Create(i == 0 ? "Gates" : "Zone");
            o->SetTag(i == 0 ? "Target" : "AlmostGoalZone");
            o->GetNode().SetPosition({i % 2 ? 5.0f : -5.0f, 0, -12.0f + 8.0f * static_cast<float>(i)});
            auto* box = o->AddComponent<BoxCollider>();
            box->SetSize({3, 1, 2});
            box->SetIsTrigger(true);
        }

        puck = SceneObject::Create("Puck");
        puck->SetTag("Disk");
        puck->GetNode().SetPosition({0.3f, 0.1f, -18.0f});
        auto* sphere = puck->AddComponent<SphereCollider>();
        sphere->SetRadius(0.3f);
        sphere->SetMaterial(PuckMaterial());
        puckBody = puck->AddComponent<Rigidbody>();
        // The launch speed is about 27 units a second. A step of 0.02 s would carry the puck 0.55
        // units, more than a stick's 0.3 depth, so checking end positions alone could miss a hit.
        puckBody->SetCollisionDetection(CollisionDetectionMode::Continuous);
        puckBody->SetCanSleep(false);
        puckBody->SetAngularDrag(0);
        puckBody->SetVelocity({13.0f, 0, 24.0f});
    }

    // What the obstacle jobs do to the sticks between two steps: oscillate and spin.
    void MoveObstacles(double dt) {
        // Poses come from the total time and the start position, not from the last pose, so
        // rounding does not pile up in the swing.
        time += dt;
        for (std::size_t i = 0; i < obstacles.size(); ++i) {
            engine::Node& n = obstacles[i]->GetNode();
            // Stick 0 swings at 0.8 radians a second and stick 19 at 1.75, so they drift out of
            // step.
            float phase = static_cast<float>(time) * (0.8f + 0.05f * static_cast<float>(i));
            n.SetLocalPosition(obstacleStart[i] + engine::Vec3(1.5f * std::sin(phase), 0, 0));
            n.SetLocalRotation(engine::AngleAxis(static_cast<float>(time) * 40.0f * (i % 2 ? 1.0f : -1.0f), engine::VEC3_UP));
        }
    }
};

}  // namespace testsupport
