// Moving obstacles on a real loop: the oscillation and the spin the controller's jobs give them,
// gates that stop, destroyed obstacles skipped, registrations across stages, and the same result
// on one thread and on many.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/GameEvents.h"
#include "engine/Time.h"
#include "level/GateMoveable.h"
#include "level/MoveObstacle.h"
#include "level/ObstacleController.h"
#include "level/ObstacleFixture.h"
#include "support/LogCapture.h"

using namespace game;
using engine::Quat;
using engine::SceneObject;
using engine::Time;
using engine::Vec3;

namespace {

constexpr float TWO_PI = 6.2831853f;

class ObstacleMotionTest : public leveltest::ObstacleFixture {
protected:
    // A moving obstacle at `at` (local), turned `yaw` degrees, under `parent` when given.
    template <class T = MoveObstacle>
    T* MakeObstacle(const Vec3& at, float yaw = 0, SceneObject* parent = nullptr) {
        SceneObject* o = SceneObject::Create("Obstacle");
        if (parent) o->GetNode().SetParent(&parent->GetNode(), false);
        o->GetNode().SetLocalPosition(at);
        o->GetNode().SetLocalRotation(engine::AngleAxis(yaw, engine::VEC3_UP));
        return o->AddComponent<T>();
    }
    static float Yaw(const Quat& q) {
        return engine::SignedAngle(engine::VEC3_FORWARD, q * engine::VEC3_FORWARD, engine::VEC3_UP);
    }
};

TEST_F(ObstacleMotionTest, OscillatesAroundItsStartWithPeriodTwoPiAtSpeedOne) {
    MoveObstacle* m = MakeObstacle(Vec3(3, 0, 7));  // speed 1, amplitude (5, 0, 0)
    engine::Node& n = m->GetNode();
    float minX = std::numeric_limits<float>::max(), maxX = -minX;
    while (Time::FrameTime() < TWO_PI + 0.5) {
        loop.Step();
        float t = Time::Now();
        ASSERT_NEAR(n.LocalPosition().x, 3 + 5 * std::sin(t), 1e-4) << "at t = " << t;
        ASSERT_FLOAT_EQ(n.LocalPosition().z, 7);
        minX = std::min(minX, n.LocalPosition().x);
        maxX = std::max(maxX, n.LocalPosition().x);
    }
    EXPECT_NEAR(minX, -2, 1e-2);
    EXPECT_NEAR(maxX, 8, 1e-2);
}

TEST_F(ObstacleMotionTest, AngularSpeedNinetyTurnsAQuarterTurnPerSecond) {
    MoveObstacle* m = MakeObstacle(Vec3(0, 0, 0));
    m->speed = 0;
    m->angularSpeed = 90;
    loop.RunFor(1.0);
    EXPECT_NEAR(Yaw(m->GetNode().Rotation()), 90, 0.05);
    loop.RunFor(1.0);
    EXPECT_NEAR(std::abs(Yaw(m->GetNode().Rotation())), 180, 0.05);
}

// The amplitude is in the obstacle's own axes and the spin is about its own vertical, whatever
// the turn of the obstacle or of its parent.
struct AxesCase {
    float parentYaw, ownYaw;
    Vec3 localOffset;  // the oscillation's offset at the peak, in the parent's axes
    friend std::ostream& operator<<(std::ostream& os, const AxesCase& c) {
        return os << "parent " << c.parentYaw << " deg, own " << c.ownYaw << " deg";
    }
};
class ObstacleAxesTest : public ObstacleMotionTest, public ::testing::WithParamInterface<AxesCase> {};

TEST_P(ObstacleAxesTest, AmplitudeInOwnAxesAndSpinAboutOwnVertical) {
    const AxesCase& c = GetParam();
    SceneObject* stage = SceneObject::Create("Stage");
    stage->GetNode().SetPosition(Vec3(10, 0, 40));
    stage->GetNode().SetRotation(engine::AngleAxis(c.parentYaw, engine::VEC3_UP));
    MoveObstacle* m = MakeObstacle(Vec3(1, 0, 2), c.ownYaw, stage);
    m->angularSpeed = 90;
    engine::Node& n = m->GetNode();
    loop.RunFor(1.0);
    Vec3 expected = Vec3(1, 0, 2) + c.localOffset * std::sin(Time::Now());
    EXPECT_NEAR(n.LocalPosition().x, expected.x, 1e-4);
    EXPECT_NEAR(n.LocalPosition().z, expected.z, 1e-4);
    EXPECT_LT(engine::Angle(n.LocalRotation(), engine::AngleAxis(c.ownYaw + 90, engine::VEC3_UP)), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Turns, ObstacleAxesTest,
                         ::testing::Values(AxesCase{0, 0, Vec3(5, 0, 0)}, AxesCase{0, 90, Vec3(0, 0, -5)},
                                           AxesCase{90, 0, Vec3(5, 0, 0)}, AxesCase{90, 90, Vec3(0, 0, -5)}));

TEST_F(ObstacleMotionTest, MovingGateStopsWhenThePuckGoesInAndStaysStopped) {
    GateMoveable* gate = MakeObstacle<GateMoveable>(Vec3(0, 0, 20));
    gate->angularSpeed = 30;
    MoveObstacle* other = MakeObstacle(Vec3(0, 0, -5));
    loop.RunFor(0.5);
    Vec3 stoppedAt = gate->GetNode().LocalPosition();
    ASSERT_GT(stoppedAt.x, 1);  // in mid-travel
    GameEvents::OnDiskInGate();
    Quat turn = gate->GetNode().LocalRotation();
    loop.RunFor(3.0);
    EXPECT_EQ(gate->GetNode().LocalPosition(), stoppedAt);
    EXPECT_EQ(gate->GetNode().LocalRotation(), turn);
    EXPECT_NEAR(other->GetNode().LocalPosition().x, 5 * std::sin(Time::Now()), 1e-4);  // the rest go on
}

TEST_F(ObstacleMotionTest, DestroyedObstaclesAreSkippedAndTheOthersGoOn) {
    std::vector<MoveObstacle*> obstacles;
    for (int i = 0; i < 5; ++i) obstacles.push_back(MakeObstacle(Vec3(0, 0, static_cast<float>(i))));
    loop.RunFrames(3);
    engine::Destroy(&obstacles[1]->GetSceneObject());
    engine::DestroyImmediate(&obstacles[3]->GetSceneObject());
    loop.RunFrames(30);
    ObstacleController* controller = ObstacleController::Instance();
    EXPECT_EQ(controller->RegisteredCount(), 5u);  // entries stay until the level ends
    EXPECT_EQ(controller->Nodes().Get(1), nullptr);
    for (int i : {0, 2, 4})
        EXPECT_NEAR(obstacles[i]->GetNode().LocalPosition().x, 5 * std::sin(Time::Now()), 1e-4);
}

TEST_F(ObstacleMotionTest, LevelEndKeepsTheFinishedStageMovingUntilTheNextStageRegisters) {
    MoveObstacle* old = MakeObstacle(Vec3(0, 0, 0));
    loop.RunFrames(5);
    GameEvents::OnLevelEnd(LevelEndType::Default);
    EXPECT_EQ(ObstacleController::Instance()->RegisteredCount(), 0u);
    loop.RunFrames(20);  // a stage without moving obstacles follows
    EXPECT_NEAR(old->GetNode().LocalPosition().x, 5 * std::sin(Time::Now()), 1e-4);

    MoveObstacle* next = MakeObstacle(Vec3(0, 0, 50));
    loop.RunFrames(1);
    Vec3 oldAt = old->GetNode().LocalPosition();
    loop.RunFrames(20);
    EXPECT_EQ(old->GetNode().LocalPosition(), oldAt);  // the arrays were rebuilt without it
    EXPECT_NEAR(next->GetNode().LocalPosition().x, 5 * std::sin(Time::Now()), 1e-4);
    EXPECT_EQ(ObstacleController::Instance()->Nodes().Size(), 1u);
}

TEST_F(ObstacleMotionTest, AKeyRegistersOnce) {
    testsupport::LogCapture log;
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    ObstacleSettings s;
    s.speed = 1;
    s.startDirection = Vec3(1, 0, 0);
    ObstacleController::AddObstacle("7", {a, s});
    ObstacleController::AddObstacle("7", {b, s});
    EXPECT_TRUE(log.Contains("registered already", spdlog::level::err));
    EXPECT_EQ(ObstacleController::Instance()->RegisteredCount(), 1u);
    loop.RunFrames(10);
    EXPECT_NE(a->GetNode().LocalPosition().x, 0);
    EXPECT_EQ(b->GetNode().LocalPosition().x, 0);
}

// Positions and rotations of a stage of obstacles after some frames, with `workers` threads.
std::vector<std::pair<Vec3, Quat>> PlayStage(int workers) {
    engine::World::Get().Clear();
    engine::Jobs::SetWorkerCount(workers);
    engine::Loop run;  // clocks from zero
    SceneObject* stage = SceneObject::Create("Stage");
    stage->GetNode().SetPosition(Vec3(0, 0, 80));
    stage->GetNode().SetRotation(engine::AngleAxis(15, engine::VEC3_UP));
    std::vector<SceneObject*> obstacles;
    for (int i = 0; i < 600; ++i) {
        SceneObject* o = SceneObject::Create("Obstacle");
        o->GetNode().SetParent(&stage->GetNode(), false);
        o->GetNode().SetLocalPosition(Vec3(static_cast<float>(i % 30), 0, static_cast<float>(i / 30)));
        o->GetNode().SetLocalRotation(engine::AngleAxis(static_cast<float>(i * 7 % 360), engine::VEC3_UP));
        SceneObject::Create("Body")->GetNode().SetParent(&o->GetNode(), false);
        auto* m = o->AddComponent<MoveObstacle>();
        m->speed = 0.5f + 0.01f * static_cast<float>(i % 50);
        m->amplitude = Vec3(1 + 0.1f * static_cast<float>(i % 9), 0, 0.3f);
        m->angularSpeed = static_cast<float>(i % 13) * 20 - 120;
        obstacles.push_back(o);
    }
    run.RunFrames(90);
    std::vector<std::pair<Vec3, Quat>> out;
    for (SceneObject* o : obstacles)
        out.emplace_back(o->GetNode().GetChild(0)->Position(), o->GetNode().Rotation());
    engine::World::Get().Clear();
    return out;
}

// Moving obstacles that carry moving obstacles of their own (a spinning arm with a swinging
// gate on it): the inner ones move in their carrier's frame, the same on any number of threads.
std::vector<std::pair<Vec3, Quat>> PlayNestedStage(int workers) {
    engine::World::Get().Clear();
    engine::Jobs::SetWorkerCount(workers);
    engine::Loop run;
    SceneObject* stage = SceneObject::Create("Stage");
    std::vector<SceneObject*> obstacles;
    for (int i = 0; i < 400; ++i) {
        SceneObject* o = SceneObject::Create("Obstacle");
        // Every second one rides on the one before it.
        SceneObject* carrier = i % 2 ? obstacles.back() : stage;
        o->GetNode().SetParent(&carrier->GetNode(), false);
        o->GetNode().SetLocalPosition(Vec3(static_cast<float>(i % 20), 0, static_cast<float>(i / 20)));
        auto* m = o->AddComponent<MoveObstacle>();
        m->speed = 0.5f + 0.01f * static_cast<float>(i % 50);
        m->amplitude = Vec3(1, 0, 0.5f);
        m->angularSpeed = static_cast<float>(i % 7) * 30 - 90;
        obstacles.push_back(o);
    }
    run.RunFrames(60);
    std::vector<std::pair<Vec3, Quat>> out;
    for (SceneObject* o : obstacles) out.emplace_back(o->GetNode().Position(), o->GetNode().Rotation());
    engine::World::Get().Clear();
    return out;
}

TEST_F(ObstacleMotionTest, ObstaclesOnMovingObstaclesMoveTheSameOnAnyNumberOfThreads) {
    auto single = PlayNestedStage(0);
    auto parallel = PlayNestedStage(3);
    ASSERT_EQ(single.size(), parallel.size());
    for (std::size_t i = 0; i < single.size(); ++i) {
        ASSERT_EQ(single[i].first, parallel[i].first) << "obstacle " << i;
        ASSERT_EQ(single[i].second, parallel[i].second) << "obstacle " << i;
    }
    EXPECT_NE(single[1].first, Vec3(1, 0, 0));  // the first rider did move
}

TEST_F(ObstacleMotionTest, ParallelAndSingleThreadedJobsGiveTheSameStage) {
    auto single = PlayStage(0);
    for (int workers : {1, 3}) {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        auto parallel = PlayStage(workers);
        ASSERT_EQ(single.size(), parallel.size());
        for (std::size_t i = 0; i < single.size(); ++i) {
            ASSERT_EQ(single[i].first, parallel[i].first) << "obstacle " << i;
            ASSERT_EQ(single[i].second, parallel[i].second) << "obstacle " << i;
        }
    }
    EXPECT_NE(single[0].first, Vec3(0, 0, 80));  // they did move
}

// Each element works out its obstacle's pose and writes it to the node, the work cut into
// chunks: each obstacle moves its own way here, so a pose computed for one element and written
// to another shows, as does an element left out or spun twice at the edge of a chunk.
class ObstacleChunksTest : public ObstacleMotionTest {
protected:
    static ObstacleSettings SettingsOf(std::size_t i) {
        ObstacleSettings s;
        s.speed = 0.5f + 0.013f * static_cast<float>(i % 97);
        s.angleSpeed = static_cast<float>(i % 17) * 15.0f - 120.0f;
        s.startPosition = Vec3(static_cast<float>(i % 40), 0, static_cast<float>(i / 40));
        s.startDirection = Vec3(1 + 0.01f * static_cast<float>(i % 53), 0, 0.25f);
        return s;
    }
    // `count` obstacles registered under a turned stage, each with a body below it.
    std::vector<SceneObject*> MakeStage(std::size_t count) {
        SceneObject* stage = SceneObject::Create("Stage");
        stage->GetNode().SetPosition(Vec3(0, 0, 60));
        stage->GetNode().SetRotation(engine::AngleAxis(20, engine::VEC3_UP));
        std::vector<SceneObject*> out;
        for (std::size_t i = 0; i < count; ++i) {
            SceneObject* o = SceneObject::Create("Obstacle");
            o->GetNode().SetParent(&stage->GetNode(), false);
            ObstacleSettings s = SettingsOf(i);
            o->GetNode().SetLocalPosition(s.startPosition);
            o->GetNode().SetLocalRotation(engine::AngleAxis(static_cast<float>(i * 11 % 360), engine::VEC3_UP));
            SceneObject::Create("Body")->GetNode().SetParent(&o->GetNode(), false);
            ObstacleController::AddObstacle(std::to_string(o->GetInstanceId()), {o, s});
            out.push_back(o);
        }
        return out;
    }
    // The pose obstacle i has after one more frame from `rotation`, worked out alone.
    static std::pair<Vec3, Quat> Expected(std::size_t i, const Quat& rotation) {
        ObstacleSettings s = SettingsOf(i);
        return {OscillatedPosition(s, Time::Now()), glm::normalize(SpunRotation(rotation, s, Time::DeltaTime()))};
    }
};

TEST_F(ObstacleChunksTest, EveryObstacleGetsItsOwnPoseHoweverTheWorkIsCut) {
    constexpr std::size_t B = ObstacleController::MOTION_BATCH;
    // One obstacle, one batch, a batch's edge, several chunks with a short last one, and more
    // batches than the threads have chunks.
    const std::size_t counts[] = {1, B - 1, B, B + 1, 3 * B + 5, 1000};
    for (int workers : {0, 1, 3}) {
        for (std::size_t count : counts) {
            SCOPED_TRACE(testing::Message() << workers << " workers, " << count << " obstacles");
            engine::World::Get().Clear();
            engine::Jobs::SetWorkerCount(workers);
            std::vector<SceneObject*> obstacles = MakeStage(count);
            loop.RunFrames(3);
            std::vector<Quat> before;
            for (SceneObject* o : obstacles) before.push_back(o->GetNode().LocalRotation());
            loop.Step();
            for (std::size_t i = 0; i < count; ++i) {
                const engine::Node& n = obstacles[i]->GetNode();
                auto [position, rotation] = Expected(i, before[i]);
                ASSERT_EQ(n.LocalPosition(), position) << "obstacle " << i;
                ASSERT_EQ(n.LocalRotation(), rotation) << "obstacle " << i;
            }
        }
    }
}

// Destroys the chosen obstacles in its Update, in the middle of a frame whose LateUpdate moves
// the obstacles.
class DestroyInUpdate : public engine::Component {
public:
    std::vector<SceneObject*> victims;
    bool immediate = true;
    void Update() override {
        for (SceneObject* v : victims) {
            if (immediate)
                engine::DestroyImmediate(v);
            else
                engine::Destroy(v);
        }
        victims.clear();
    }
};

TEST_F(ObstacleChunksTest, ObstacleDestroyedDuringTheFrameIsSkippedAndItsNeighboursMove) {
    constexpr std::size_t B = ObstacleController::MOTION_BATCH;
    for (int workers : {0, 3}) {
        for (bool immediate : {true, false}) {
            SCOPED_TRACE(testing::Message() << workers << " workers, " << (immediate ? "destroyed at once" : "deferred"));
            engine::World::Get().Clear();
            engine::Jobs::SetWorkerCount(workers);
            std::vector<SceneObject*> obstacles = MakeStage(3 * B + 5);
            loop.RunFrames(2);
            // The first and last of the list and the elements at the edges of the chunks.
            const std::size_t gone[] = {0, B - 1, B, 2 * B, obstacles.size() - 1};
            auto* destroyer = SceneObject::Create("Destroyer")->AddComponent<DestroyInUpdate>();
            destroyer->immediate = immediate;
            for (std::size_t g : gone) destroyer->victims.push_back(obstacles[g]);
            std::vector<Quat> before;
            for (SceneObject* o : obstacles) before.push_back(o->GetNode().LocalRotation());
            loop.Step();
            loop.Step();
            ObstacleController* controller = ObstacleController::Instance();
            for (std::size_t g : gone) EXPECT_EQ(controller->Nodes().Get(g), nullptr) << g;
            for (std::size_t i = 0; i < obstacles.size(); ++i) {
                if (std::find(std::begin(gone), std::end(gone), i) != std::end(gone)) continue;
                const engine::Node& n = obstacles[i]->GetNode();
                ASSERT_EQ(n.LocalPosition(), OscillatedPosition(SettingsOf(i), Time::Now())) << "obstacle " << i;
                Quat once = glm::normalize(SpunRotation(before[i], SettingsOf(i), Time::DeltaTime()));
                ASSERT_EQ(n.LocalRotation(), glm::normalize(SpunRotation(once, SettingsOf(i), Time::DeltaTime())))
                    << "obstacle " << i;
            }
        }
    }
}

// The poses are written to the nodes within the frame, before anything after LateUpdate (the
// drawing, the physics of the next step) reads them; a paused obstacle is not written at all, so
// a pose other code gives it stays; and the spin goes on from the rotation the node has now.
TEST_F(ObstacleChunksTest, PosesReachTheNodesWithinTheFrameAndOnlyForObstaclesThatMove) {
    constexpr std::size_t B = ObstacleController::MOTION_BATCH;
    for (int workers : {0, 3}) {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        engine::World::Get().Clear();
        engine::Jobs::SetWorkerCount(workers);
        std::vector<SceneObject*> obstacles = MakeStage(2 * B + 3);
        const std::size_t paused = B, turned = B + 1, watched = B - 1;
        ObstacleSettings stop = SettingsOf(paused);
        stop.isPaused = true;
        ObstacleController::ChangeObstacleSettings(std::to_string(obstacles[paused]->GetInstanceId()), stop);
        std::vector<Vec3> seen;
        auto watch = loop.AddSystem(engine::LoopPhase::LateUpdate, "watch", [&] {
            seen.push_back(obstacles[watched]->GetNode().LocalPosition());
        });
        loop.RunFrames(2);
        obstacles[paused]->GetNode().SetLocalPosition(Vec3(-7, 0, -7));
        const Quat turn = engine::AngleAxis(33, engine::VEC3_UP);
        obstacles[turned]->GetNode().SetLocalRotation(turn);
        seen.clear();
        loop.Step();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], OscillatedPosition(SettingsOf(watched), Time::Now()));
        EXPECT_EQ(obstacles[paused]->GetNode().LocalPosition(), Vec3(-7, 0, -7));
        EXPECT_EQ(obstacles[turned]->GetNode().LocalRotation(), Expected(turned, turn).second);
        loop.RemoveSystem(watch);
    }
}

}  // namespace
