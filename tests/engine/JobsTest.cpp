// Parallel jobs: the same results on any number of threads, dependencies kept, destroyed
// elements skipped, nothing left running after a frame.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/jobs/Jobs.h"
#include "support/LogCapture.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class JobsTest : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        Jobs::SetWorkerCount(_workers);
        EngineFixture::TearDown();
    }
    int _workers = Jobs::WorkerCount();
};

struct Motion {
    Vec3 start;
    Vec3 amplitude;
    float speed;
    float angleSpeed;
};

// The obstacle motion: oscillate along a line, then spin about the vertical, as two jobs.
std::vector<std::pair<Vec3, Quat>> MoveAndSpin(int workers, int count, int frames) {
    Jobs::SetWorkerCount(workers);
    World::Get().Clear();
    SceneObject* stage = SceneObject::Create("Stage");
    stage->GetNode().SetPosition({0, 0, 50});
    stage->GetNode().SetRotation(AngleAxis(15, VEC3_UP));
    TransformAccessArray nodes;
    std::vector<Motion> motions;
    for (int i = 0; i < count; ++i) {
        SceneObject* o = SceneObject::Create("Obstacle");
        o->GetNode().SetParent(&stage->GetNode());
        Vec3 start(static_cast<float>(i % 40), 0, static_cast<float>(i / 40));
        o->GetNode().SetLocalPosition(start);
        SceneObject::Create("Body")->GetNode().SetParent(&o->GetNode());
        nodes.Add(o);
        motions.push_back({start, Vec3(1 + 0.01f * static_cast<float>(i), 0, 0.5f), 0.5f + 0.001f * static_cast<float>(i),
                           30.0f + static_cast<float>(i % 7)});
    }
    for (int f = 0; f < frames; ++f) {
        float time = 0.1f * static_cast<float>(f), dt = 1.0f / 60.0f;
        // Batches well below the count, so that with workers the jobs really are cut up.
        auto move = Jobs::ScheduleParallelFor(
            nodes,
            [&motions, time](std::size_t i, Node& n) {
                const Motion& m = motions[i];
                n.SetLocalPosition(m.start + m.amplitude * std::sin(time * m.speed));
            },
            {}, 64);
        auto spin = Jobs::ScheduleParallelFor(
            nodes,
            [&motions, dt](std::size_t i, Node& n) {
                float a = motions[i].angleSpeed * DEG2RAD * dt;
                n.SetLocalRotation(glm::normalize(n.Rotation()) * Quat(std::cos(a / 2), 0, std::sin(a / 2), 0));
            },
            move, 64);
        spin.Complete();
        EXPECT_TRUE(move.IsCompleted());
    }
    std::vector<std::pair<Vec3, Quat>> out;
    for (std::size_t i = 0; i < nodes.Size(); ++i) {
        Node& n = nodes.Get(i)->GetNode();
        out.emplace_back(n.Children()[0]->Position(), n.Rotation());
    }
    return out;
}

TEST_F(JobsTest, ParallelAndSingleThreadedGiveTheSameNodes) {
    auto single = MoveAndSpin(0, 1000, 5);
    auto parallel = MoveAndSpin(4, 1000, 5);
    ASSERT_EQ(single.size(), parallel.size());
    for (std::size_t i = 0; i < single.size(); ++i) {
        ASSERT_EQ(single[i].first, parallel[i].first) << i;
        ASSERT_EQ(single[i].second, parallel[i].second) << i;
    }
}

TEST_F(JobsTest, DependentJobStartsOnlyAfterItsDependencyHasFinished) {
    Jobs::SetWorkerCount(4);
    const std::size_t n = 4096;
    for (int round = 0; round < 20; ++round) {
        std::vector<int> first(n, 0), second(n, -1);
        auto a = Jobs::ScheduleParallelFor(n, 16, [&first](std::size_t i) {
            volatile double x = 0;
            for (int k = 0; k < 200; ++k) x = x + std::sqrt(static_cast<double>(k + i));
            first[i] = static_cast<int>(i) + 1;
        });
        // Each element reads another element's result: only safe if all of `a` is done.
        auto b = Jobs::ScheduleParallelFor(n, 16, [&first, &second, n](std::size_t i) { second[i] = first[(i + 7) % n]; }, a);
        b.Complete();  // completes `a` on the way
        ASSERT_TRUE(a.IsCompleted());
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(second[i], static_cast<int>((i + 7) % n) + 1) << i;
    }
}

TEST_F(JobsTest, CombinedHandleWaitsForBoth) {
    Jobs::SetWorkerCount(2);
    std::atomic<int> done{0};
    auto slow = [&done] {
        volatile double x = 0;
        for (int k = 0; k < 200000; ++k) x = x + k;
        ++done;
    };
    JobHandle both = JobHandle::Combine(Jobs::Schedule(slow), Jobs::Schedule(slow));
    int seen = -1;
    auto after = Jobs::Schedule([&] { seen = done.load(); }, both);
    after.Complete();
    EXPECT_EQ(seen, 2);
}

TEST_F(JobsTest, NodeJobSkipsDestroyedObjects) {
    for (int workers : {0, 3}) {
        SCOPED_TRACE(workers);
        Jobs::SetWorkerCount(workers);
        World::Get().Clear();
        std::vector<SceneObject*> objects;
        for (int i = 0; i < 100; ++i) objects.push_back(SceneObject::Create("O"));
        TransformAccessArray nodes(objects);
        for (int i = 0; i < 100; i += 3) DestroyImmediate(objects[static_cast<std::size_t>(i)]);
        std::vector<std::atomic<int>> visits(100);
        // In batches of 8: with workers, cut into chunks; with none, inline.
        Jobs::ScheduleParallelFor(
            nodes,
            [&](std::size_t i, Node& n) {
                visits[i]++;
                n.SetLocalPosition({1, 0, 0});
            },
            {}, 8)
            .Complete();
        for (int i = 0; i < 100; ++i) EXPECT_EQ(visits[static_cast<std::size_t>(i)].load(), i % 3 ? 1 : 0) << i;
    }
}

TEST_F(JobsTest, ChangingTheArrayLeavesARunningJobAlone) {
    Jobs::SetWorkerCount(2);
    std::vector<SceneObject*> objects{SceneObject::Create("A"), SceneObject::Create("B")};
    TransformAccessArray nodes(objects);
    std::atomic<bool> go{false};
    std::atomic<int> visits{0};
    auto h = Jobs::ScheduleParallelFor(
        nodes,
        [&](std::size_t, Node&) {
            while (!go) std::this_thread::yield();
            ++visits;
        },
        {}, 1);
    for (int i = 0; i < 50; ++i) nodes.Add(SceneObject::Create("More"));
    go = true;
    h.Complete();
    EXPECT_EQ(visits, 2);
    EXPECT_EQ(nodes.Size(), 52u);
}

class Scheduler : public Component {
public:
    JobHandle handle;
    std::atomic<int> ran{0};
    void Update() override {
        handle = Jobs::ScheduleParallelFor(64, 4, [this](std::size_t) {
            volatile double x = 0;
            for (int k = 0; k < 20000; ++k) x = x + k;
            ++ran;
        });
    }
};

TEST_F(JobsTest, LoopCompletesJobsLeftRunningBeforeTheFrameEnds) {
    Jobs::SetWorkerCount(2);
    auto* s = SceneObject::Create("S")->AddComponent<Scheduler>();
    loop.Step();
    EXPECT_TRUE(s->handle.IsCompleted());
    EXPECT_EQ(s->ran, 64);
}

TEST_F(JobsTest, FailingJobIsLoggedAndCompletes) {
    for (int workers : {0, 2}) {
        Jobs::SetWorkerCount(workers);
        testsupport::LogCapture log;
        auto h = Jobs::ScheduleParallelFor(10, 1, [](std::size_t i) {
            if (i == 5) throw std::runtime_error("bad element");
        });
        h.Complete();
        EXPECT_TRUE(h.IsCompleted());
        EXPECT_TRUE(log.Contains("bad element", spdlog::level::err));
    }
}

}  // namespace

namespace {

// Every index exactly once, whatever the cut: empty, within one batch, a batch and one more,
// not a multiple of the batch, more batches than threads.
TEST_F(JobsTest, EveryIndexRunsOnceHoweverTheJobIsCut) {
    struct Case {
        std::size_t count, batch;
    };
    const Case cases[] = {{0, 8}, {1, 8}, {7, 8}, {8, 8}, {9, 8}, {100, 7}, {1000, 128}, {4097, 16}, {50, 1}};
    for (int workers : {0, 1, 3}) {
        Jobs::SetWorkerCount(workers);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << workers << " workers, " << c.count << " by " << c.batch);
            std::vector<std::atomic<int>> visits(c.count);
            auto h = Jobs::ScheduleParallelFor(c.count, c.batch, [&visits](std::size_t i) { visits[i]++; });
            h.Complete();
            EXPECT_TRUE(h.IsCompleted());
            for (std::size_t i = 0; i < c.count; ++i) ASSERT_EQ(visits[i].load(), 1) << i;
        }
    }
}

// A job of one batch is not worth a worker: it has run on the caller when scheduling returns,
// after what it depends on.
TEST_F(JobsTest, JobOfOneBatchRunsOnTheCallerAtOnce) {
    Jobs::SetWorkerCount(3);
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<int> before{0};
    auto first = Jobs::ScheduleParallelFor(256, 8, [&before](std::size_t) { ++before; });
    std::vector<std::thread::id> ran(16);
    int seenBefore = -1;
    auto h = Jobs::ScheduleParallelFor(
        16, 16,
        [&](std::size_t i) {
            ran[i] = std::this_thread::get_id();
            if (i == 0) seenBefore = before.load();
        },
        first);
    EXPECT_TRUE(h.IsCompleted());
    EXPECT_EQ(seenBefore, 256);
    for (const std::thread::id& id : ran) EXPECT_EQ(id, main);

    std::vector<SceneObject*> objects{SceneObject::Create("A"), SceneObject::Create("B")};
    TransformAccessArray nodes(objects);
    std::thread::id nodeThread;
    auto n = Jobs::ScheduleParallelFor(nodes, [&](std::size_t, Node&) { nodeThread = std::this_thread::get_id(); });
    EXPECT_TRUE(n.IsCompleted());
    EXPECT_EQ(nodeThread, main);
}

// Workers asleep for want of work are woken by a new job: here one only a worker can run (the
// main thread only looks, it does not help), so a lost wake-up would never finish.
TEST_F(JobsTest, SleepingWorkersWakeForNewWork) {
    Jobs::SetWorkerCount(2);
    for (int round = 0; round < 3; ++round) {
        while (Jobs::SleepingWorkers() < 2) std::this_thread::yield();
        std::atomic<bool> ran{false};
        std::thread::id where;
        auto h = Jobs::Schedule([&] {
            where = std::this_thread::get_id();
            ran = true;
        });
        while (!ran) std::this_thread::yield();
        EXPECT_NE(where, std::this_thread::get_id());
        h.Complete();
    }
}

// Job states are reused: a handle kept from an earlier frame still reads as completed while a
// later job runs in the state it had, and completing it does not wait for that job.
TEST_F(JobsTest, OldHandleStaysCompletedWhenItsStateIsReused) {
    Jobs::SetWorkerCount(2);
    JobHandle old = Jobs::ScheduleParallelFor(64, 4, [](std::size_t) {});
    old.Complete();
    Jobs::CompleteAll();
    std::atomic<bool> go{false};
    JobHandle later = Jobs::Schedule([&go] {
        while (!go) std::this_thread::yield();
    });
    EXPECT_FALSE(later.IsCompleted());
    EXPECT_TRUE(old.IsCompleted());
    old.Complete();
    EXPECT_FALSE(later.IsCompleted());
    go = true;
    later.Complete();
    EXPECT_TRUE(later.IsCompleted());
}

}  // namespace
