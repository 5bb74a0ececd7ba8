// The entity layer: handles that refuse their entity once it is gone, queries over component
// sets, templates, command buffers played back in order at the world's frame points, systems
// in order, and per-entity jobs that give the same result on any number of workers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityComponents.h"
#include "engine/ecs/EntityJobs.h"
#include "engine/ecs/EntityTemplates.h"
#include "engine/ecs/EntityWorld.h"
#include "engine/jobs/Jobs.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace engine::ecs;

namespace {

struct Speed {
    float value = 0;
};
// Empty on purpose: its presence on an entity is all the tests look at.
struct Tag {};
struct Log {
    std::vector<int> order;
};

// Each test gets a world of its own, apart from the default world that the loop steps. The order
// of the members matters: em refers into world, so world has to be declared, and thus built,
// first.
class EntityWorldTest : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        // The worker count is shared by the whole process, so a test that sets 0 or 4 must not
        // hand it on to the next one.
        Jobs::SetWorkerCount(_workers);
        EngineFixture::TearDown();
    }
    EntityWorld world;
    EntityManager& em = world.Entities();
    // Read while the fixture is being built, before a test body can change the count.
    int _workers = Jobs::WorkerCount();
};

TEST_F(EntityWorldTest, AStaleHandleIsRefusedEvenWhenItsSlotIsUsedAgain) {
    Entity first = em.Create();
    em.Add(first, Speed{1});
    ASSERT_TRUE(em.Destroy(first));
    Entity second = em.Create();
    ASSERT_EQ(second.index, first.index);  // the slot is used again, under a new generation
    EXPECT_FALSE(em.Exists(first));
    EXPECT_EQ(em.Get<Speed>(first), nullptr);
    // Refusal shows in the result, null or false, and the entity now living in the slot is left
    // untouched.
    EXPECT_EQ(em.Add(first, Speed{2}), nullptr);
    EXPECT_FALSE(em.Remove<Speed>(first));
    EXPECT_FALSE(em.Destroy(first));
    EXPECT_TRUE(em.Exists(second));
    EXPECT_EQ(em.Get<Speed>(second), nullptr);  // the new entity got nothing of the old one
    EXPECT_FALSE(em.Exists(NULL_ENTITY));
}

TEST_F(EntityWorldTest, AQueryFindsExactlyTheEntitiesWithEveryComponentAndSkipsTemplates) {
    std::vector<Entity> both, onlySpeed;
    for (int i = 0; i < 6; ++i) {
        Entity e = em.Create();
        em.Add(e, Speed{static_cast<float>(i)});
        if (i % 2 == 0) {
            // Entities 0, 2 and 4 get both components, with the same number in each, so the query
            // can check that the two belong together.
            em.Add(e, Position{{static_cast<float>(i), 0, 0}});
            both.push_back(e);
        } else {
            onlySpeed.push_back(e);
        }
    }
    Entity templ = em.Create();
    em.Add(templ, Prefab{});
    // Speed 100 and x = 0 differ, so a template that slipped into the query would also fail the
    // comparison inside it.
    em.Add(templ, Speed{100});
    em.Add(templ, Position{});
    // A removal in the middle moves the pool's last element: the query still finds each once.
    em.Remove<Position>(both[1]);
    std::vector<Entity> seen;
    em.ForEach<Speed, Position>([&](Entity e, Speed& s, Position& p) {
        EXPECT_EQ(s.value, p.value.x);
        seen.push_back(e);
    });
    // The order of a query is not relied on; sorting by slot makes the comparison independent of
    // how the pools were shuffled.
    std::sort(seen.begin(), seen.end(), [](Entity a, Entity b) { return a.index < b.index; });
    // both[1] lost its position above, which leaves the first and the third.
    EXPECT_EQ(seen, (std::vector<Entity>{both[0], both[2]}));
    int speeds = 0;
    em.ForEach<Speed>([&](Entity, Speed&) { ++speeds; });
    // Six, not seven: the template has a Speed too but is passed over.
    EXPECT_EQ(speeds, 6);
    int tags = 0;
    em.ForEach<Tag>([&](Entity, Tag&) { ++tags; });  // a component nobody has: nothing
    EXPECT_EQ(tags, 0);
}

TEST_F(EntityWorldTest, InstantiatingATemplateCopiesItsComponentsButNotItsMark) {
    Entity templ = em.Create();
    em.Add(templ, Prefab{});
    em.Add(templ, Speed{3});
    Entity a = em.Instantiate(templ), b = em.Instantiate(templ);
    ASSERT_TRUE(em.Exists(a) && em.Exists(b));
    EXPECT_FALSE(em.IsTemplate(a));
    // Changing one copy must reach neither its sibling nor the template, so each has to own its
    // components.
    em.Get<Speed>(a)->value = 7;
    EXPECT_EQ(em.Get<Speed>(b)->value, 3);
    EXPECT_EQ(em.Get<Speed>(templ)->value, 3);
    em.Destroy(templ);
    EXPECT_TRUE(em.Instantiate(templ).IsNull());
}

TEST_F(EntityWorldTest, ASceneObjectBecomesATemplateWithItsMeshMaterialPoseAndScale) {
    SceneObject* root = SceneObject::Create("Viewer");
    root->GetNode().SetLocalPosition({1, 2, 3});
    // Unequal along the axes, so the template must carry a NonUniformScale; it also gives the
    // bounds check below something to catch.
    root->GetNode().SetLocalScale({2, 1, 1});
    SceneObject* body = SceneObject::Create("Body");
    body->GetNode().SetParent(&root->GetNode(), false);
    body->AddComponent<MeshFilter>()->kind = MeshKind::Box;
    auto material = std::make_shared<Material>("Viewer_Mat");
    body->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    SceneObject* head = SceneObject::Create("Head");
    head->GetNode().SetParent(&root->GetNode(), false);
    head->GetNode().SetLocalPosition({0, 1, 0});
    head->AddComponent<MeshFilter>()->kind = MeshKind::Sphere;
    head->AddComponent<MeshRenderer>()->SetSharedMaterial(material);

    Entity templ = EntityTemplates::Convert(em, *root);
    ASSERT_TRUE(em.IsTemplate(templ));
    EXPECT_EQ(em.Get<Position>(templ)->value, Vec3(1, 2, 3));
    EXPECT_EQ(em.Get<NonUniformScale>(templ)->value, Vec3(2, 1, 1));
    const RenderMesh* drawn = em.Get<RenderMesh>(templ);
    ASSERT_NE(drawn, nullptr);
    // One mesh and one material stand for both children, which is possible here because body and
    // head share the material.
    EXPECT_EQ(drawn->material, material);
    // Body and head joined in the root's own space: the root's pose and scale stay out of it.
    const auto box = Mesh::SharedPrimitive(MeshKind::Box, {1, 1, 1});
    const auto ball = Mesh::SharedPrimitive(MeshKind::Sphere, {1, 1, 1});
    EXPECT_EQ(drawn->mesh->vertices.size(), box->vertices.size() + ball->vertices.size());
    // The head is a ball of radius 0.5 with its centre at y = 1, so the top is 1 + 0.5. In x the
    // half width stays 0.5; the root's scale of 2 would have made it 1.
    EXPECT_NEAR(drawn->mesh->LocalBounds().Max().y, 1.5f, 1e-4f);
    EXPECT_NEAR(drawn->mesh->LocalBounds().Max().x, 0.5f, 1e-4f);
}

TEST_F(EntityWorldTest, ACommandBufferPlaysBackInTheOrderItWasRecorded) {
    Entity templ = em.Create();
    em.Add(templ, Prefab{});
    em.Add(templ, Speed{1});
    Entity doomed = em.Create();
    CommandBuffer later;
    // Stands for an entity that does not exist yet. It serves to address later commands in this
    // same buffer, and playback puts the real entity in its place.
    Entity made = later.Instantiate(templ);
    later.Set(made, Speed{2});
    later.Add(made, Position{{5, 0, 0}});
    later.Set(made, Speed{3});  // the last write wins
    later.Remove<Position>(made);
    later.Add(made, Position{{6, 0, 0}});
    Entity created = later.Create();
    later.Add(created, Tag{});
    later.Destroy(doomed);
    later.Set(doomed, Speed{9});  // its entity is gone by then: skipped
    // The template and the doomed entity: Count includes templates, although queries skip them.
    EXPECT_EQ(em.Count(), 2u);  // nothing happens before playback
    later.Playback(em);
    EXPECT_TRUE(later.Empty());
    EXPECT_FALSE(em.Exists(doomed));
    std::vector<float> speeds, xs;
    em.ForEach<Speed, Position>([&](Entity, Speed& s, Position& p) {
        speeds.push_back(s.value);
        xs.push_back(p.value.x);
    });
    // The braces make a list holding the one value 3, not three elements. A single entry also
    // proves that the commands on the placeholder all landed on one entity.
    EXPECT_EQ(speeds, std::vector<float>{3});
    EXPECT_EQ(xs, std::vector<float>{6});
    int tags = 0;
    em.ForEach<Tag>([&](Entity, Tag&) { ++tags; });
    EXPECT_EQ(tags, 1);
}

TEST_F(EntityWorldTest, AParallelWriterPlaysItsSlotsInIndexOrderWhereItWasMade) {
    CommandBuffer later;
    Entity before = later.Create();
    later.Add(before, Speed{-1});
    // Reserves the writer's place in the sequence at this point, with slots 0 to 3. What is
    // recorded into them later still plays after the commands before this line and ahead of those
    // after it.
    CommandBuffer::ParallelWriter& writer = later.AsParallelWriter(4);
    Entity after = later.Create();
    later.Add(after, Speed{99});
    for (int i : {3, 1, 0, 2}) {  // recorded out of order, as workers would
        Entity e = writer.For(static_cast<std::size_t>(i)).Create();
        writer.For(static_cast<std::size_t>(i)).Add(e, Speed{static_cast<float>(i)});
    }
    later.Playback(em);
    std::vector<std::pair<std::uint32_t, float>> made;
    // In a fresh world with nothing destroyed, slot indices rise in the order of creation, so
    // sorting by index recovers the order of playback.
    em.ForEach<Speed>([&](Entity e, Speed& s) { made.push_back({e.index, s.value}); });
    std::sort(made.begin(), made.end());
    std::vector<float> byCreation;
    for (auto& m : made) byCreation.push_back(m.second);
    // -1 was recorded before the writer was made and 99 after it; between them the slots follow
    // their index, not the 3, 1, 0, 2 in which they were filled.
    EXPECT_EQ(byCreation, (std::vector<float>{-1, 0, 1, 2, 3, 99}));
}

// A system that notes its order and records into the world's buffers.
template <int ORDER>
struct Noting final : EntitySystem {
    // Each ORDER makes a type of its own, so a world can hold several of these systems side by
    // side.
    int Order() const override { return ORDER; }
    const char* Name() const override { return "Noting"; }
    void OnUpdate(EntityWorld& w) override {
        w.Entities().ForEach<Log>([](Entity, Log& log) { log.order.push_back(ORDER); });
        // Just the system with order 2 spawns, one entity into each buffer, so every simulation
        // run adds exactly one Tag and one Speed to come.
        if (ORDER == 2) {
            Entity e = w.BeginInitializationBuffer().Create();
            w.BeginInitializationBuffer().Add(e, Tag{});
            Entity f = w.EndSimulationBuffer().Create();
            w.EndSimulationBuffer().Add(f, Speed{});
        }
    }
};

TEST_F(EntityWorldTest, SystemsRunInTheirOrderAndTheBuffersAtTheirFramePoints) {
    // Created as 3, 1, 2, so that running in creation order would fail the check on the log.
    world.GetOrCreateSystem<Noting<3>>();
    world.GetOrCreateSystem<Noting<1>>();
    world.GetOrCreateSystem<Noting<2>>();
    // Asking again gives back the same system, and the count stays at 3.
    EXPECT_EQ(&world.GetOrCreateSystem<Noting<1>>(), world.GetExistingSystem<Noting<1>>());
    EXPECT_EQ(world.SystemCount(), 3u);
    Entity log = em.Create();
    em.Add(log, Log{});
    // The argument is passed for its type alone; decltype turns it into the component to count.
    auto count = [this](auto tag) {
        int n = 0;
        em.ForEach<decltype(tag)>([&](Entity, auto&) { ++n; });
        return n;
    };
    // Runs the simulation part by itself, without the initialization that a full frame would have,
    // so the two playback points can be told apart.
    world.RunSimulation(1.0f / 60);
    EXPECT_EQ(em.Get<Log>(log)->order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(count(Speed{}), 1);  // end of this simulation
    EXPECT_EQ(count(Tag{}), 0);    // waits for the next frame's initialization
    world.RunInitialization();
    EXPECT_EQ(count(Tag{}), 1);
}

TEST_F(EntityWorldTest, TheDefaultWorldIsSteppedByTheLoopAndSpawnsAppearTheFrameAfter) {
    EntityWorld& defaults = EntityWorld::Default();
    defaults.GetOrCreateSystem<Noting<2>>();
    // Initialization comes before simulation within a step. The first step therefore records a Tag
    // too late for its own initialization, and the second one plays it back.
    loop.Step();
    int tags = 0;
    defaults.Entities().ForEach<Tag>([&](Entity, Tag&) { ++tags; });
    EXPECT_EQ(tags, 0);
    loop.Step();
    defaults.Entities().ForEach<Tag>([&](Entity, Tag&) { ++tags; });
    // One and not two: the second step recorded another Tag, which is still waiting for a third.
    EXPECT_EQ(tags, 1);
}

struct Wobble {
    float phase = 0, height = 0;
};

// Many entities moved by a parallel job for some frames; their heights, in handle order.
std::vector<float> Wobbled(int workers) {
    Jobs::SetWorkerCount(workers);
    EntityWorld w;
    EntityManager& m = w.Entities();
    // A fixed seed gives both runs the same phases and heights, so any difference can come only
    // from the workers.
    RandomStream random(7);
    for (int i = 0; i < 20000; ++i) {
        Entity e = m.Create();
        m.Add(e, Wobble{random.Range(0.0f, 6.0f), 0});
        m.Add(e, Position{{0, random.Value(), 0}});
        // Every fifth entity goes again at once: 20000 - 4000 = 16000 remain, the size checked by
        // the test.
        if (i % 5 == 0) m.Destroy(e);  // holes in the slots
    }
    std::vector<std::uint32_t> list;
    for (int frame = 0; frame < 30; ++frame) {
        m.Collect<Wobble, Position>(list);
        // The body writes to nothing but the components of its own entity. That is what keeps the
        // result independent of how the list is split; a shared sum in here would break it.
        JobHandle h = EntityJobs::ScheduleForEach<Wobble, Position>(m, list, 256, [](Entity, Wobble& wb, Position& p) {
            wb.phase += 0.1f;
            wb.height = std::sin(wb.phase) * 0.5f;
            p.value.y += wb.height;
        });
        // Waits before the next Collect refills the list, so that no job is still at work on the
        // entities of the frame before.
        h.Complete();
    }
    std::vector<float> heights;
    // The bound is the number ever created, which covers all slots whether or not they were used
    // again; slots without a living entity give null and are left out.
    for (std::uint32_t i = 0; i < 20000; ++i)
        if (Position* p = m.Get<Position>(m.At(i))) heights.push_back(p->value.y);
    return heights;
}

TEST_F(EntityWorldTest, PerEntityJobsGiveTheSameResultWithNoWorkersAndWithFour) {
    std::vector<float> alone = Wobbled(0);
    std::vector<float> four = Wobbled(4);
    ASSERT_EQ(alone.size(), 16000u);
    // Exact equality of floats is fair here: each entity goes through the same operations in the
    // same order, whichever thread does them.
    EXPECT_EQ(alone, four);
}

TEST_F(EntityWorldTest, AResetSessionLeavesTheDefaultWorldEmpty) {
    EntityWorld& defaults = EntityWorld::Default();
    Entity e = defaults.Entities().Create();
    defaults.GetOrCreateSystem<Noting<1>>();
    // The default world outlives a single test or session, so Reset has to drop both entities and
    // systems; the old handle is refused afterwards.
    defaults.Reset();
    EXPECT_FALSE(defaults.Entities().Exists(e));
    EXPECT_EQ(defaults.SystemCount(), 0u);
}

}  // namespace
