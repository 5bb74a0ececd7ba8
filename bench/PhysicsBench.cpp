// One fixed step of a stage (the puck, 8 player places, 20 moving kinematic sticks, 4 trigger
// zones, the boards), through the engine's physics layer and through a bare Box2D world holding
// the same bodies and shapes, measured in the same run. The engine's step includes its sync
// (teleporting the moved sticks), write-back and contact delivery; the bare one its own
// SetTransform calls. Moving the nodes is the obstacle jobs' work and is not timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include <box2d/box2d.h>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/physics/ChainCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/PhysicsStage.h"

using namespace engine;
using testsupport::PhysicsStage;

namespace {

constexpr float DT = static_cast<float>(FIXED_DELTA_TIME);

void BM_PhysicsStageStep(benchmark::State& state) {
    World::Get().Clear();
    PhysicsWorld::Get().Reset();
    PhysicsStage stage;
    stage.Build();
    for (int i = 0; i < 50; ++i) {
        stage.MoveObstacles(DT);
        PhysicsWorld::Get().Step(DT);
    }
    for (auto _ : state) {
        stage.MoveObstacles(DT);
        auto start = std::chrono::steady_clock::now();
        PhysicsWorld::Get().Step(DT);
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    benchmark::DoNotOptimize(stage.puck->GetNode().Position());
    World::Get().Clear();
    PhysicsWorld::Get().Reset();
}
BENCHMARK(BM_PhysicsStageStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same stage built straight on Box2D.
struct BareStage {
    b2World world{b2Vec2(0, 0)};
    b2Body* puck = nullptr;
    std::vector<b2Body*> sticks;
    std::vector<b2Vec2> stickStart;
    double time = 0;

    b2Body* Box(b2BodyType type, b2Vec2 at, float hx, float hy, bool sensor, float angle = 0) {
        b2BodyDef bd;
        bd.type = type;
        bd.position = at;
        bd.angle = angle;
        b2Body* b = world.CreateBody(&bd);
        b2PolygonShape s;
        s.SetAsBox(hx, hy);
        b2FixtureDef fd;
        fd.shape = &s;
        fd.isSensor = sensor;
        b->CreateFixture(&fd);
        return b;
    }

    void Build() {
        const float w = PhysicsStage::HALF_WIDTH, l = PhysicsStage::HALF_LENGTH;
        Box(b2_staticBody, {-w - 0.5f, 0}, 0.5f, l + 1, false);
        Box(b2_staticBody, {w + 0.5f, 0}, 0.5f, l + 1, false);
        Box(b2_staticBody, {0, l + 0.5f}, w + 1, 0.5f, false);
        Box(b2_staticBody, {0, -l - 0.5f}, w + 1, 0.5f, false);
        for (int i = 0; i < PhysicsStage::PLACES; ++i) {
            b2BodyDef bd;
            bd.position = {i % 2 ? 6.0f : -6.0f, -l + 4.0f + 4.5f * static_cast<float>(i)};
            b2Body* b = world.CreateBody(&bd);
            b2CircleShape c;
            c.m_radius = 0.6f;
            b->CreateFixture(&c, 0);
        }
        for (int i = 0; i < PhysicsStage::OBSTACLES; ++i) {
            b2Vec2 at{-4.0f + 2.0f * static_cast<float>(i % 5), -15.0f + 7.0f * static_cast<float>(i / 5)};
            sticks.push_back(Box(b2_kinematicBody, at, 1.0f, 0.15f, false));
            stickStart.push_back(at);
        }
        for (int i = 0; i < PhysicsStage::TRIGGERS; ++i)
            Box(b2_staticBody, {i % 2 ? 5.0f : -5.0f, -12.0f + 8.0f * static_cast<float>(i)}, 1.5f, 1.0f, true);
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.bullet = true;
        bd.allowSleep = false;
        bd.position = {0.3f, -18.0f};
        bd.linearVelocity = {13.0f, 24.0f};
        puck = world.CreateBody(&bd);
        b2CircleShape c;
        c.m_radius = 0.3f;
        b2FixtureDef fd;
        fd.shape = &c;
        fd.density = 1;
        fd.friction = 0;
        fd.restitution = 1;
        puck->CreateFixture(&fd);
    }

    // The sticks' new poses, as the engine's sync applies them.
    void MoveSticks(double dt) {
        time += dt;
        for (std::size_t i = 0; i < sticks.size(); ++i) {
            float phase = static_cast<float>(time) * (0.8f + 0.05f * static_cast<float>(i));
            float yaw = static_cast<float>(time) * 40.0f * (i % 2 ? 1.0f : -1.0f) * DEG2RAD;
            sticks[i]->SetTransform(stickStart[i] + b2Vec2(1.5f * std::sin(phase), 0), -yaw);
        }
    }
};

void BM_BareBox2DStageStep(benchmark::State& state) {
    BareStage stage;
    stage.Build();
    for (int i = 0; i < 50; ++i) {
        stage.MoveSticks(DT);
        stage.world.Step(DT, 8, 3);
    }
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        stage.MoveSticks(DT);
        stage.world.Step(DT, 8, 3);
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    benchmark::DoNotOptimize(stage.puck->GetPosition());
}
BENCHMARK(BM_BareBox2DStageStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The casts the bot and the puck's path make over a stage with rounded boards (a loop of 160
// segments round a 18 x 28 rink): 24 directions from the middle, 40 units long, each one going
// the whole way across; the time is per cast.
void BM_CircleCastAcrossRoundedBoards(benchmark::State& state) {
    World::Get().Clear();
    PhysicsWorld::Get().Reset();
    std::vector<Vec3> loop;
    constexpr int N = 160;
    for (int i = 0; i < N; ++i) {
        const float a = -6.2831853f * static_cast<float>(i) / N;
        loop.push_back({9 * std::cos(a), 0, 14 * std::sin(a)});
    }
    SceneObject::Create("Boards")->AddComponent<ChainCollider>()->SetChain(loop, true);
    PhysicsWorld::Get().Step(DT);
    std::vector<Vec3> directions;
    for (int k = 0; k < 24; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / 24 + 0.05f;
        directions.emplace_back(std::cos(a), 0, std::sin(a));
    }
    for (auto _ : state)
        for (const Vec3& d : directions) benchmark::DoNotOptimize(Physics::CircleCast(Vec3(1, 0, -2), 0.4f, d, 40));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(directions.size()));
    World::Get().Clear();
    PhysicsWorld::Get().Reset();
}
BENCHMARK(BM_CircleCastAcrossRoundedBoards)->Unit(benchmark::kMicrosecond);

}  // namespace
