// The crowd's systems on an entity world of their own: the jump against the puck's distance to
// the gates, shadows shrinking while their viewers are up, spawning in the frame after, one
// stage's crowd moved or removed at a time, and each shadow following its own viewer whatever
// order removals leave the storage in.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "crowd/CrowdComponents.h"
#include "crowd/CrowdSystems.h"
#include "engine/ecs/EntityComponents.h"
#include "engine/ecs/EntityJobs.h"
#include "engine/ecs/EntityWorld.h"
#include "engine/jobs/Jobs.h"
#include "support/EngineFixture.h"

using namespace engine::ecs;
using engine::Vec3;
using game::CrowdCleanupData;
using game::CrowdGroup;
using game::CrowdJumpSystem;
using game::CrowdOffset;
using game::CrowdShadowScaleSystem;
using game::CrowdSpawnData;
using game::ShadowData;
using game::ViewerData;

namespace {

ViewerData Viewer(float duration = 0.5f, float height = 2, float size = 0.5f, float floor = 1) {
    ViewerData v;
    v.duration = duration;
    v.height = height;
    v.size = size;
    v.startPosY = floor;
    v.jumpStrength = {0.25f, 1.0f};
    return v;
}

// The peak of a viewer's jump with the puck `distance` from the gates, `reference` the way.
float Peak(float distance, float reference) {
    ViewerData v = Viewer();
    float y = 0;
    for (int i = 0; i < 30 && v.direction == 1; ++i) y = CrowdJumpSystem::Jump(v, distance, reference, 0.05f);
    return y - (v.startPosY + v.size);
}

TEST(CrowdJump, JumpsHighestWithThePuckAtTheGatesAndLowestAtTheReferenceDistance) {
    struct Case {
        float distance, reference, unit, peak;
    } cases[] = {
        {0, 20, 0, 1.0f * 2},        // at the gates: jumpStrength.max x height
        {20, 20, 1, 0.25f * 2},      // at the reference distance: jumpStrength.min x height
        {35, 20, 1, 0.25f * 2},      // beyond it: the same
        {10, 20, 0.5f, 0.625f * 2},  // half way: half way between
        // A coin level: the distance is the coins still to collect, the reference all of them.
        {0, 12, 0, 2},    // every coin collected
        {3, 12, 0.25f, (1.0f + (0.25f - 1.0f) * 0.25f) * 2},
        {5, 0, 0, 2},  // nothing to measure against (no coins): as at the gates
    };
    for (const Case& c : cases) {
        ViewerData v = Viewer();
        CrowdJumpSystem::Jump(v, c.distance, c.reference, 0.01f);
        EXPECT_FLOAT_EQ(v.unitDistance, c.unit) << c.distance << " of " << c.reference;
        EXPECT_NEAR(Peak(c.distance, c.reference), c.peak, 1e-5f) << c.distance << " of " << c.reference;
    }
}

TEST(CrowdJump, RisesAlongTheEaseOutAndTurnsExactlyAtTheTopAndTheBottom) {
    ViewerData v = Viewer(0.5f);
    float y = CrowdJumpSystem::Jump(v, 0, 10, 0.25f);  // half the rise: (0.5 - 1)^3 + 1
    EXPECT_FLOAT_EQ(v.progress, 0.875f);
    EXPECT_NEAR(y, 1.5f + 2 * 0.875f, 1e-5f);
    EXPECT_EQ(v.direction, 1);
    CrowdJumpSystem::Jump(v, 0, 10, 0.4f);  // past the top: held at it, turning there
    EXPECT_EQ(v.time, 0.5f);
    EXPECT_FLOAT_EQ(v.progress, 1);
    EXPECT_EQ(v.direction, -1);
    y = CrowdJumpSystem::Jump(v, 0, 10, 0.25f);
    EXPECT_FLOAT_EQ(v.progress, 0.875f);  // down along the same curve
    CrowdJumpSystem::Jump(v, 0, 10, 1.0f);  // past the floor: held at rest, turning there
    EXPECT_EQ(v.time, 0);
    EXPECT_EQ(v.progress, 0);
    EXPECT_EQ(v.direction, 1);
    EXPECT_FLOAT_EQ(CrowdJumpSystem::Jump(v, 0, 10, 0), 1.5f);
}

TEST(CrowdShadow, AShadowShrinksWhileItsViewerIsUpTheMoreTheCloserThePuck) {
    ViewerData v = Viewer();
    v.progress = 0;  // on the ground
    EXPECT_FLOAT_EQ(CrowdShadowScaleSystem::ShadowScale(v, 0.5f, 1.5f), 1.5f);
    v.progress = 1;
    v.unitDistance = 0;  // at the peak, puck at the gates: smallest
    EXPECT_FLOAT_EQ(CrowdShadowScaleSystem::ShadowScale(v, 0.5f, 1.5f), 0.5f);
    v.unitDistance = 1;  // at the peak, puck far away: a low jump, hardly any shrinking
    EXPECT_FLOAT_EQ(CrowdShadowScaleSystem::ShadowScale(v, 0.5f, 1.5f), 1.5f);
    v.unitDistance = 0.5f;
    v.progress = 0.5f;
    EXPECT_FLOAT_EQ(CrowdShadowScaleSystem::ShadowScale(v, 0.5f, 1.5f), 1.25f);
}

// A world with the five systems and two templates, whose jump follows a fixed distance.
class CrowdWorld : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game::CrowdSystems::AddTo(world);
        viewerTemplate = Template();
        shadowTemplate = Template();
    }
    void TearDown() override {
        engine::Jobs::SetWorkerCount(_workers);
        EngineFixture::TearDown();
    }
    Entity Template() {
        Entity t = em.Create();
        em.Add(t, Prefab{});
        em.Add(t, Position{});
        em.Add(t, NonUniformScale{{2, 1, 1}});
        return t;
    }
    // Seats of one group, each with its own rise time so every viewer is at its own phase.
    void Seat(std::int32_t group, int count, float z = 0) {
        for (int i = 0; i < count; ++i) {
            CrowdSpawnData s;
            s.groupID = group;
            s.duration = 0.3f + 0.07f * static_cast<float>(_seats++ % 11);
            s.height = 1;
            s.scale = 0.5f;
            s.jumpStrength = {0.25f, 1};
            s.shadowSizeRange = {0.5f, 1.5f};
            s.viewerTemplate = viewerTemplate;
            s.shadowTemplate = shadowTemplate;
            s.initPosition = {static_cast<float>(i), 2, z + static_cast<float>(group)};
            em.Add(em.Create(), s);
        }
    }
    // One frame of the default world's points, the jump at a fixed puck distance.
    void Frame(float dt = 1.0f / 60) {
        world.RunInitialization();
        world.RunSimulation(dt);
        // No stage here: the jump as its system would run it, at half the way.
        em.ForEach<ViewerData, Position>(
            [dt](Entity, ViewerData& v, Position& p) { p.value.y = CrowdJumpSystem::Jump(v, 5, 10, dt); });
        world.GetOrCreateSystem<CrowdShadowScaleSystem>().OnUpdate(world);
        world.CompleteJobs();
    }
    int Count(std::int32_t group) {
        int n = 0;
        em.ForEach<CrowdGroup>([&](Entity, CrowdGroup& g) { n += g.value == group; });
        return n;
    }
    // Every viewer's shadow sits under it and is scaled for that viewer's own jump.
    void ExpectShadowsFollowTheirViewers() {
        int viewers = 0;
        em.ForEach<ViewerData, Position>([&](Entity, ViewerData& v, Position& p) {
            ++viewers;
            ASSERT_TRUE(em.Exists(v.shadow));
            const Position* at = em.Get<Position>(v.shadow);
            EXPECT_EQ(at->value.x, p.value.x);
            EXPECT_EQ(at->value.z, p.value.z);
            EXPECT_FLOAT_EQ(em.Get<Scale>(v.shadow)->value, CrowdShadowScaleSystem::ShadowScale(v, 0.5f, 1.5f));
        });
        int shadows = 0;
        em.ForEach<ShadowData>([&](Entity, ShadowData&) { ++shadows; });
        EXPECT_EQ(viewers, shadows);
    }

    EntityWorld world;
    EntityManager& em = world.Entities();
    Entity viewerTemplate, shadowTemplate;
    int _seats = 0;
    int _workers = engine::Jobs::WorkerCount();
};

TEST_F(CrowdWorld, ViewersAppearInTheFrameAfterTheirRequestsAreHandled) {
    Seat(7, 3);
    world.RunInitialization();
    world.RunSimulation(1.0f / 60);  // requests handled here ...
    int viewers = 0;
    em.ForEach<ViewerData>([&](Entity, ViewerData&) { ++viewers; });
    EXPECT_EQ(viewers, 0);
    world.RunInitialization();  // ... and the viewers there, at the next frame's start
    std::vector<Entity> made;
    em.ForEach<ViewerData, Position, Scale>([&](Entity e, ViewerData& v, Position& p, Scale& s) {
        made.push_back(e);
        EXPECT_EQ(v.direction, 1);
        EXPECT_EQ(v.time, 0);
        EXPECT_FLOAT_EQ(v.startPosY, 1.5f);  // the seat's height less the scale
        EXPECT_FLOAT_EQ(p.value.y, 2);
        EXPECT_EQ(s.value, 0.5f);
        EXPECT_FALSE(em.Has<NonUniformScale>(e));
        EXPECT_FLOAT_EQ(em.Get<Position>(v.shadow)->value.y, 1.51f);  // just above the floor
        EXPECT_EQ(em.Get<Scale>(v.shadow)->value, 1);
        EXPECT_FALSE(em.Has<NonUniformScale>(v.shadow));
    });
    EXPECT_EQ(made.size(), 3u);
    int requests = 0;
    em.ForEach<CrowdSpawnData>([&](Entity, CrowdSpawnData&) { ++requests; });
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(Count(7), 6);
}

TEST_F(CrowdWorld, AShiftMovesOnlyItsStageAndACleanupRemovesOnlyItsStage) {
    Seat(1, 4);
    Seat(2, 5);
    Frame();
    Frame();
    std::map<std::uint32_t, float> zBefore;
    em.ForEach<CrowdGroup, Position>([&](Entity e, CrowdGroup&, Position& p) { zBefore[e.index] = p.value.z; });
    em.Add(em.Create(), CrowdOffset{1, -30});
    Frame();
    em.ForEach<CrowdGroup, Position>([&](Entity e, CrowdGroup& g, Position& p) {
        EXPECT_FLOAT_EQ(p.value.z, zBefore[e.index] + (g.value == 1 ? -30 : 0));
    });
    int offsets = 0;
    em.ForEach<CrowdOffset>([&](Entity, CrowdOffset&) { ++offsets; });
    EXPECT_EQ(offsets, 0);  // the request is gone with its shift

    em.Add(em.Create(), CrowdCleanupData{1});
    Frame();
    EXPECT_EQ(Count(1), 0);
    EXPECT_EQ(Count(2), 10);
    ExpectShadowsFollowTheirViewers();
}

TEST_F(CrowdWorld, TwoRequestsOfAKindAreHandledOnePerFrame) {
    Seat(1, 2);
    Seat(2, 2);
    Frame();
    Frame();
    em.Add(em.Create(), CrowdCleanupData{1});
    em.Add(em.Create(), CrowdCleanupData{2});
    Frame();
    EXPECT_EQ(Count(1) + Count(2), 4);
    Frame();
    EXPECT_EQ(Count(1) + Count(2), 0);
}

TEST_F(CrowdWorld, EachShadowFollowsItsOwnViewerAfterRemovalsReorderTheStorage) {
    // Stages come and go as the rink moves on: crowds are removed while others are spawned and
    // shifted, and a removal moves the last entities of a pool into the holes it leaves.
    Seat(1, 6);
    Seat(2, 5);
    Frame();
    Frame();
    em.Add(em.Create(), CrowdCleanupData{1});
    Frame();
    Seat(3, 7);
    em.Add(em.Create(), CrowdOffset{2, 10});
    Frame();
    Frame();
    // One shadow taken away on its own (content or a designer may do so): its viewer has no
    // shadow to scale; no other viewer may take over another's.
    Entity lone;
    em.ForEach<ViewerData, CrowdGroup>([&](Entity e, ViewerData&, CrowdGroup& g) {
        if (lone.IsNull() && g.value == 3) lone = e;
    });
    em.Destroy(em.Get<ViewerData>(lone)->shadow);
    em.Add(em.Create(), CrowdCleanupData{2});
    for (int i = 0; i < 20; ++i) Frame(0.037f);
    EXPECT_EQ(Count(2), 0);
    int viewers = 0;
    em.ForEach<ViewerData, CrowdGroup>([&](Entity e, ViewerData& v, CrowdGroup&) {
        ++viewers;
        if (e == lone) return;
        ASSERT_TRUE(em.Exists(v.shadow));
        EXPECT_FLOAT_EQ(em.Get<Scale>(v.shadow)->value, CrowdShadowScaleSystem::ShadowScale(v, 0.5f, 1.5f));
        EXPECT_EQ(em.Get<Position>(v.shadow)->value.x, em.Get<Position>(e)->value.x);
    });
    EXPECT_EQ(viewers, 7);
}

// Heights and shadow scales of a crowd after some frames, in slot order.
std::vector<float> Bounced(int workers) {
    engine::Jobs::SetWorkerCount(workers);
    EntityWorld w;
    EntityManager& m = w.Entities();
    game::CrowdSystems::AddTo(w);
    Entity templ = m.Create();
    m.Add(templ, Prefab{});
    m.Add(templ, Position{});
    for (int i = 0; i < 5000; ++i) {
        CrowdSpawnData s;
        s.groupID = 1 + i % 3;
        s.duration = 0.2f + 0.001f * static_cast<float>(i % 397);
        s.height = 1;
        s.scale = 0.5f;
        s.jumpStrength = {0.25f, 1};
        s.shadowSizeRange = {0.5f, 1.5f};
        s.viewerTemplate = templ;
        s.shadowTemplate = templ;
        s.initPosition = {static_cast<float>(i), 2, 0};
        m.Add(m.Create(), s);
    }
    auto& jump = w.GetOrCreateSystem<CrowdJumpSystem>();
    (void)jump;
    for (int f = 0; f < 40; ++f) {
        w.RunInitialization();
        w.RunSimulation(1.0f / 60);
        std::vector<std::uint32_t> list;
        m.Collect<ViewerData, Position>(list);
        const float dt = 1.0f / 60;
        w.AddDependency(EntityJobs::ScheduleForEach<ViewerData, Position>(
            m, list, 256, [dt](Entity, ViewerData& v, Position& p) { p.value.y = CrowdJumpSystem::Jump(v, 3, 10, dt); }));
        w.GetOrCreateSystem<CrowdShadowScaleSystem>().OnUpdate(w);
        w.CompleteJobs();
        if (f == 20) m.Add(m.Create(), CrowdCleanupData{2});
    }
    std::vector<float> out;
    for (std::uint32_t i = 0; i < 20000; ++i) {
        Entity e = m.At(i);
        if (const Position* p = m.Get<Position>(e)) out.push_back(p->value.y);
        if (const Scale* s = m.Get<Scale>(e)) out.push_back(s->value);
    }
    return out;
}

TEST_F(CrowdWorld, TheCrowdBouncesTheSameWithNoWorkersAndWithFour) {
    std::vector<float> alone = Bounced(0), four = Bounced(4);
    ASSERT_GT(alone.size(), 10000u);
    EXPECT_EQ(alone, four);
}

}  // namespace
