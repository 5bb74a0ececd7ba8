// The entity world's drawn entities in the frame's draw list: one instanced batch per mesh and
// shading however many entities and materials, each instance in its own material's colour at
// its own pose, and nothing of what the view does not see.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/ecs/EntityComponents.h"
#include "engine/ecs/EntityWorld.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace engine::ecs;

namespace {

class EntityDrawTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Camera::SetScreenSize(1080, 1920);
        SceneObject* o = SceneObject::Create("camera");
        camera = o->AddComponent<Camera>();
        o->GetNode().SetPosition({0, 10, -10});
        o->GetNode().SetRotation(Euler(45, 0, 0));
    }
    Entity Drawn(const std::shared_ptr<const Mesh>& mesh, std::shared_ptr<Material> material, const Vec3& at, float scale = 1) {
        Entity e = em.Create();
        em.Add(e, RenderMesh{mesh, std::move(material)});
        em.Add(e, RenderBounds{mesh->LocalBounds().center, glm::length(mesh->LocalBounds().extents)});
        em.Add(e, Position{at});
        em.Add(e, Scale{scale});
        return e;
    }
    static std::shared_ptr<Material> Colored(const Color& c, const char* shader = "Lit") {
        auto m = std::make_shared<Material>("m", shader);
        m->SetColor(BASE_COLOR, c);
        return m;
    }

    Camera* camera = nullptr;
    EntityManager& em = EntityWorld::Default().Entities();
};

TEST_F(EntityDrawTest, ManyEntitiesOfOneMeshDrawInOneBatchEachInItsMaterialsColour) {
    const auto body = Mesh::SharedPrimitive(MeshKind::Capsule, {1, 2, 1});
    const auto disc = Mesh::SharedPrimitive(MeshKind::Cylinder, {1, 0.02f, 1});
    const auto red = Colored({1, 0, 0, 1}), blue = Colored({0, 0, 1, 1}), dark = Colored({0.1f, 0.1f, 0.1f, 1}, "Unlit");
    for (int i = 0; i < 200; ++i) {
        Drawn(body, i % 2 ? red : blue, {static_cast<float>(i % 20) * 0.2f - 2, 1, 5 + static_cast<float>(i / 20)}, 0.5f);
        Drawn(disc, dark, {static_cast<float>(i % 20) * 0.2f - 2, 0.01f, 5 + static_cast<float>(i / 20)});
    }
    Drawn(body, red, {0, 1, -200});  // far behind the camera
    Entity templ = Drawn(body, red, {0, 1, 5});
    em.Add(templ, Prefab{});  // a template is never drawn

    DrawList list;
    BuildDrawList(*camera, list);
    int bodies = 0, discs = 0;
    for (const MeshBatch& b : list.opaque) {
        if (b.mesh == body) {
            ++bodies;
            ASSERT_EQ(b.instanceCount, 200u);
            EXPECT_EQ(b.mode, ShadeMode::Lit);
            int reds = 0;
            for (std::uint32_t i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i) {
                const InstanceData& d = list.instances[i];
                reds += d.color == Color{1, 0, 0, 1};
                EXPECT_FLOAT_EQ(d.model[0][0], 0.5f);  // the entity's scale
                EXPECT_FLOAT_EQ(d.model[3][1], 1);     // and position
            }
            EXPECT_EQ(reds, 100);
        }
        if (b.mesh == disc) {
            ++discs;
            EXPECT_EQ(b.instanceCount, 200u);
            EXPECT_EQ(b.mode, ShadeMode::Unlit);
        }
    }
    EXPECT_EQ(bodies, 1);
    EXPECT_EQ(discs, 1);
    EXPECT_EQ(list.stats.instances, static_cast<int>(list.instances.size()));
}

TEST_F(EntityDrawTest, AnEntityShrunkToNothingOrWithoutAPositionIsNotDrawn) {
    const auto body = Mesh::SharedPrimitive(MeshKind::Box, {1, 1, 1});
    Drawn(body, Colored({1, 1, 1, 1}), {0, 0, 5}, 0);
    Entity nowhere = em.Create();
    em.Add(nowhere, RenderMesh{body, Colored({1, 1, 1, 1})});
    DrawList list;
    BuildDrawList(*camera, list);
    for (const MeshBatch& b : list.opaque) EXPECT_NE(b.mesh, body);
}

int InstancesOf(const DrawList& list, const std::shared_ptr<const Mesh>& mesh) {
    int n = 0;
    for (const MeshBatch& b : list.opaque)
        if (b.mesh == mesh) n += static_cast<int>(b.instanceCount);
    return n;
}

// Culling blocks: a block out of view leaves out all its entities at one test, a block wholly in
// view draws them all, one partly in view tests each; a block that is gone, or has no sphere,
// leaves its entities to their own tests.
TEST_F(EntityDrawTest, ABlockOutOfViewLeavesOutItsEntitiesAndOneInViewDrawsThem) {
    const auto body = Mesh::SharedPrimitive(MeshKind::Box, {0.5f, 0.5f, 0.5f});
    auto block = [&](const Vec3& at, float radius) {
        Entity b = em.Create();
        em.Add(b, Position{at});
        em.Add(b, CullBounds{radius});
        return b;
    };
    struct Case {
        const char* what;
        Vec3 blockAt;
        float radius;
        bool destroyBlock;
        int drawn;  // of the 10 entities, 5 in view and 5 far behind the camera
    };
    const Case cases[] = {
        {"out of view", {0, 1, -300}, 5, false, 0},
        {"wholly in view", {0, 1, 8}, 1, false, 10},
        {"partly in view", {0, 1, 8}, 400, false, 5},
        {"gone", {0, 1, -300}, 5, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        em.Clear();
        Entity b = block(c.blockAt, c.radius);
        for (int i = 0; i < 10; ++i) {
            Entity e = Drawn(body, Colored({1, 1, 1, 1}), {0.1f * static_cast<float>(i), 1, i < 5 ? 8.0f : -300.0f});
            em.Add(e, CullGroup{b});
        }
        if (c.destroyBlock) em.Destroy(b);
        DrawList list;
        BuildDrawList(*camera, list);
        EXPECT_EQ(InstancesOf(list, body), c.drawn);
    }
}

}  // namespace
