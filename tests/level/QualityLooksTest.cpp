// The looks of the stages: which packaged material set the ice and the ground take, overrides,
// the ice following the graphics quality, the ground colour fade, and the generated-geometry
// helpers. Real objects on a fresh engine world, the packaged materials, a real Box2D world.
#include <gtest/gtest.h>

#include "core/GameEvents.h"
#include "engine/EngineComponents.h"
#include "engine/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "level/GeneratedColliderHelper.h"
#include "level/GeneratedTriggerHelper.h"
#include "level/GeneratedUnisexHelper.h"
#include "level/GroundMaterialChanger.h"
#include "level/IceCubeQuality.h"
#include "level/IceQuality.h"
#include "level/Level.h"
#include "level/LevelComponents.h"
#include "level/QualityChangerListener.h"
#include "level/UnisexMaterial.h"
#include "progression/GameConfig.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"

namespace {

using engine::SceneObject;
using namespace game;

// The tests put components on drawn boxes or mesh objects and read back the material names,
// collider flags or log messages that result. Timing is part of what they check: ice takes its
// material as soon as its component is live, the ground and the generated-geometry helpers wait
// for the first frame, and a quality change arrives through a listener or at the next enabling.
// Settings, materials and assets are shared by the whole process, so the fixture resets them
// around each test.
class QualityLooks : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::RegisterEngineComponents();
        RegisterLevelComponents();
        // Material and physics paths are looked up under this root, so it must be set before a
        // test makes its first object.
        engine::Assets::Get().SetContentRoot(RR_CONTENT_DIR);
        engine::RenderSettings::Reset();
    }
    // Clears what outlives the world, so that a quality setting or a loaded material from one test
    // cannot decide the result of the next.
    void TearDown() override {
        GameFixture::TearDown();
        engine::RenderSettings::Reset();
        engine::MaterialLibrary::Clear();
        engine::Assets::Get().Clear();
    }
    // A drawn box named `name`; the components are added by the test, so that the order of
    // creation is the one it needs.
    static SceneObject* Box(const std::string& name, bool active = true) {
        SceneObject* o = SceneObject::Create(name);
        // The active state is set before any component is added, so on an inactive box a test can
        // fill in fields before they are used.
        o->SetActive(active);
        o->AddComponent<engine::MeshFilter>()->kind = engine::MeshKind::Box;
        // A known starting material, which lets a test tell "not applied yet" from "applied".
        o->AddComponent<engine::MeshRenderer>()->materials = {"Graphics/Board_Mat"};
        return o;
    }
    static std::string MaterialOf(SceneObject* o) {
        auto material = o->GetComponent<engine::MeshRenderer>()->GetSharedMaterial();
        return material ? material->Name() : std::string();
    }
    // Runs the first frame of whatever was just made (Start).
    void FirstFrame() { loop.Step(engine::DEFAULT_FRAME_TIME); }
};

// One row of expectations: the config switch, the material names that must follow from it, and
// whether the ground counts as one that fades.
struct MaterialSet {
    bool useDefaultGraphic;
    const char* iceHigh;
    const char* iceLow;
    const char* ground;
    bool groundFades;
};

class QualityLooksBySet : public QualityLooks, public testing::WithParamInterface<MaterialSet> {};

TEST_P(QualityLooksBySet, IceAndGroundTakeTheMaterialsOfTheChosenSet) {
    const MaterialSet& set = GetParam();
    VelorGameConfig config;
    config.use_default_graphic = set.useDefaultGraphic;
    // Has to be in force before the components are added, because IceQuality chooses its materials
    // at that moment.
    ScopedGameConfig scoped(config);

    SceneObject* ice = Box("Field");
    auto* quality = ice->AddComponent<IceQuality>();
    // No frame has run yet, so the ice must have taken its material while the component was being
    // added.
    EXPECT_EQ(MaterialOf(ice), set.iceHigh) << "high quality without a manager: the renderer's default";
    EXPECT_EQ(quality->HighQualityMaterial()->Name(), set.iceHigh);
    EXPECT_EQ(quality->LowQualityMaterial()->Name(), set.iceLow);
    // Switches this one object directly; the global quality setting stays high.
    quality->SetMaterialByQuality(false);
    EXPECT_EQ(MaterialOf(ice), set.iceLow);

    SceneObject* ground = Box("Ground");
    ground->AddComponent<GroundMaterialChanger>();
    auto* fade = ground->AddComponent<UnisexMaterial>();
    // Unlike the ice, the ground still has its starting material here, although its changer is
    // already in place.
    EXPECT_EQ(MaterialOf(ground), "Graphics/Board_Mat") << "applied on the first frame";
    FirstFrame();
    EXPECT_EQ(MaterialOf(ground), set.ground);
    // Read after the frame that swapped the material, since the answer differs with it: true with
    // Ground_Mat, false with Ground_D_Mat.
    EXPECT_EQ(fade->IsGround(), set.groundFades);
    // Every packaged material of the set is there (a missing one would be plain white).
    for (const char* path : {set.iceHigh, set.iceLow, set.ground})
        EXPECT_TRUE(engine::Assets::Get().LoadResource(path)) << path;
}

// The last argument names the cases, so a failure reads "Regular" or "DefaultGraphic" instead of
// an index.
INSTANTIATE_TEST_SUITE_P(
    Sets, QualityLooksBySet,
    testing::Values(MaterialSet{false, "Graphics/IceHigh_Mat", "Graphics/IceLow_Mat", "Graphics/Ground_Mat",
                                true},
                    MaterialSet{true, "Graphics/Default/IceHigh_D_Mat", "Graphics/Default/IceLow_D_Mat",
                                "Graphics/Default/Ground_D_Mat", false}),
    [](const auto& param) { return param.param.useDefaultGraphic ? "DefaultGraphic" : "Regular"; });

TEST_F(QualityLooks, TheTwoIceQualitiesAndTheTwoSetsLookDifferent) {
    auto ice = [](const char* path) { return engine::MaterialLibrary::Get(path); };
    // The high ice has the ice shading with its markings and reflections; the low one the plain one.
    for (const char* high : {"Graphics/IceHigh_Mat", "Graphics/Default/IceHigh_D_Mat"}) {
        EXPECT_EQ(ice(high)->Shader(), "Ice") << high;
        EXPECT_GT(ice(high)->GetFloat("_Smoothness"), 0) << high;
    }
    for (const char* low : {"Graphics/IceLow_Mat", "Graphics/Default/IceLow_D_Mat"})
        EXPECT_EQ(ice(low)->Shader(), "IceLow") << low;
    // Within one quality both sets use the same shader, as checked above, so the colour is what
    // has to tell them apart.
    EXPECT_NE(ice("Graphics/IceHigh_Mat")->GetColor(), ice("Graphics/Default/IceHigh_D_Mat")->GetColor());
    EXPECT_NE(ice("Graphics/IceLow_Mat")->GetColor(), ice("Graphics/Default/IceLow_D_Mat")->GetColor());
    EXPECT_NE(ice("Graphics/Ground_Mat")->GetColor(), ice("Graphics/Default/Ground_D_Mat")->GetColor());
}

TEST_F(QualityLooks, AMaterialNamedInTheStageWinsOverEitherSet) {
    for (bool useDefault : {false, true}) {
        VelorGameConfig config;
        config.use_default_graphic = useDefault;
        ScopedGameConfig scoped(config);
        // Made inactive because ice on an active object would choose its material before the
        // overrides below are set.
        SceneObject* ice = Box("Field", false);
        auto* quality = ice->AddComponent<IceQuality>();
        // These two materials belong to neither set, so finding them on the ice can only be the
        // work of the overrides.
        quality->overrideHighQualityMaterial = "Graphics/Teleport_Mat";
        quality->overrideLowQualityMaterial = "Graphics/Coin_Mat";
        // Activation is the point at which the ice reads the overrides and applies the high one.
        ice->SetActive(true);
        EXPECT_EQ(MaterialOf(ice), "Graphics/Teleport_Mat") << useDefault;
        quality->SetMaterialByQuality(false);
        EXPECT_EQ(MaterialOf(ice), "Graphics/Coin_Mat") << useDefault;

        SceneObject* ground = Box("Ground");
        // This box can be active from the start, since the changer does not act until the first
        // frame.
        ground->AddComponent<GroundMaterialChanger>()->overrideMaterial = "Graphics/Key_Mat";
        FirstFrame();
        EXPECT_EQ(MaterialOf(ground), "Graphics/Key_Mat") << useDefault;
    }
}

TEST_F(QualityLooks, AQualityChangeReachesTheIceThroughItsListenerAndWhenItIsNextEnabled) {
    SceneObject* listened = Box("Field");
    listened->AddComponent<IceQuality>();
    // Added after IceQuality on the same object; the listener and the ice connect without any
    // wiring by the test.
    auto* listener = listened->AddComponent<QualityChangerListener>();
    int lows = 0, highs = 0;
    listener->onLowQuality.AddListener([&lows] { ++lows; });
    listener->onHighQuality.AddListener([&highs] { ++highs; });
    SceneObject* alone = Box("FieldWithoutListener");
    alone->AddComponent<IceQuality>();
    SceneObject* cube = Box("IceCube");
    auto* cubeQuality = cube->AddComponent<IceCubeQuality>();
    cubeQuality->highQualityMaterial = "Graphics/IceHigh_Mat";
    cubeQuality->lowQualityMaterial = "Graphics/IceLow_Mat";
    // The cube was active before its two materials were named, so it is switched off and on to
    // make it apply them.
    cube->SetActive(false);
    cube->SetActive(true);
    ASSERT_EQ(MaterialOf(cube), "Graphics/IceHigh_Mat");

    // What the game manager does when the quality is set.
    engine::RenderSettings::Get().highQuality = false;
    GameEvents::OnHighQualityChange(false);
    EXPECT_EQ(MaterialOf(listened), "Graphics/IceLow_Mat");
    // One change must give exactly one call, and only on the side that matches the new quality.
    EXPECT_EQ(lows, 1);
    EXPECT_EQ(highs, 0);
    EXPECT_EQ(MaterialOf(alone), "Graphics/IceHigh_Mat") << "no listener: it waits to be enabled";
    EXPECT_EQ(MaterialOf(cube), "Graphics/IceHigh_Mat") << "a cube follows only listeners wired in the stage";

    // Enabling again is the second way to the new quality; no further event is raised here.
    alone->SetActive(false);
    alone->SetActive(true);
    cube->SetActive(false);
    cube->SetActive(true);
    EXPECT_EQ(MaterialOf(alone), "Graphics/IceLow_Mat");
    EXPECT_EQ(MaterialOf(cube), "Graphics/IceLow_Mat");

    // A cube wired to a listener in the stage follows at once.
    listener->onHighQualityChange.AddListener(
        [cubeQuality](bool high) { cubeQuality->SetMaterialByQuality(high); });
    engine::RenderSettings::Get().highQuality = true;
    GameEvents::OnHighQualityChange(true);
    EXPECT_EQ(MaterialOf(listened), "Graphics/IceHigh_Mat");
    EXPECT_EQ(MaterialOf(cube), "Graphics/IceHigh_Mat");
    // Still one call in total: the earlier change to low did not count as a high one.
    EXPECT_EQ(highs, 1);
}

TEST_F(QualityLooks, ADestroyedListenerLeavesTheBusAndItsListeners) {
    SceneObject* ice = Box("Field");
    ice->AddComponent<IceQuality>();
    // Counted after IceQuality is added, so the one extra subscription below belongs to the
    // listener alone.
    std::size_t before = GameEvents::HighQualityChange.Count();
    auto* listener = ice->AddComponent<QualityChangerListener>();
    EXPECT_EQ(GameEvents::HighQualityChange.Count(), before + 1);
    ASSERT_EQ(listener->onHighQualityChange.ListenerCount(), 1u) << "the ice on its object listens";
    // Immediate destruction lets the count be checked on the next line, without running a frame.
    engine::DestroyImmediate(ice);
    EXPECT_EQ(GameEvents::HighQualityChange.Count(), before) << "nothing is left to call on the gone object";
    // Raised once more on purpose: a subscription left behind would be called here on a destroyed
    // object.
    GameEvents::OnHighQualityChange(false);
}

// The generated-geometry helpers on their first frame.
TEST_F(QualityLooks, GeneratedCollidersTakeThePucksMaterialAndTriggersBecomeConvexTriggers) {
    auto meshObject = [](const std::string& name) {
        SceneObject* o = SceneObject::Create(name);
        auto* mesh = o->AddComponent<engine::MeshCollider>();
        // An open pyramid: corners 0 to 3 form the base, 4 is the tip, and the four triangles are
        // its sides.
        mesh->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1, 0}},
                      {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4});
        // Starts disabled, so the checks below show that the helpers themselves switch the
        // collider on.
        mesh->SetEnabled(false);
        return o;
    };
    SceneObject* border = meshObject("Border");
    border->AddComponent<GeneratedColliderHelper>();
    SceneObject* trigger = meshObject("Trigger");
    trigger->AddComponent<GeneratedTriggerHelper>();
    SceneObject* field = meshObject("Field");
    // The unisex helper warns about generated ice without this tag, so the field gets it before
    // the helper is added.
    field->AddComponent<IceFieldTag>();
    field->AddComponent<GeneratedUnisexHelper>();
    FirstFrame();

    auto puckMaterial = engine::PhysicsMaterial::Load("Physics/DiskPhysic_Mat");
    // Stops the test if the material is missing, because the loop below dereferences it.
    ASSERT_TRUE(puckMaterial);
    // The border and the field go through different helpers but must end up alike: enabled, solid
    // and with the puck's material.
    for (SceneObject* solid : {border, field}) {
        auto* c = solid->GetComponent<engine::MeshCollider>();
        EXPECT_TRUE(c->Enabled()) << solid->Name();
        EXPECT_TRUE(c->IsInWorld()) << solid->Name();
        EXPECT_EQ(c->Material(), *puckMaterial) << solid->Name();
        EXPECT_FALSE(c->IsTrigger()) << solid->Name();
    }
    auto* t = trigger->GetComponent<engine::MeshCollider>();
    EXPECT_TRUE(t->Enabled());
    // The trigger keeps the same open mesh, so being convex has to come from the helper's setting.
    EXPECT_TRUE(t->Convex());
    EXPECT_TRUE(t->IsTrigger());
    EXPECT_TRUE(t->IsInWorld());
}

// One object to build and what the helper must say of it: the first flags choose its components,
// hasItsTag and warning are the expected outcome.
struct TagCase {
    const char* name;
    bool meshCollider;
    bool fieldTag, boundsTag;
    bool hasItsTag;
    const char* warning;  // empty: none
};

class GeneratedTags : public QualityLooks, public testing::WithParamInterface<TagCase> {};

// The tags belong in the stage's data (the level is measured before any first frame); the
// helper only checks them and names what is missing.
TEST_P(GeneratedTags, TheHelperChecksTheTagOfItsKindAndAddsNone) {
    const TagCase& c = GetParam();
    // Must exist before the first frame, when the helper makes its check, or the warning would be
    // missed.
    testsupport::LogCapture log;
    SceneObject* o = SceneObject::Create(c.name);
    // The mesh collider decides the kind: with one the object counts as ice and needs IceFieldTag,
    // without one it is level geometry and needs LevelBoundsTag.
    if (c.meshCollider)
        o->AddComponent<engine::MeshCollider>()->SetMesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, {0, 1, 2});
    if (c.fieldTag) o->AddComponent<IceFieldTag>();
    if (c.boundsTag) o->AddComponent<LevelBoundsTag>();
    auto* helper = o->AddComponent<GeneratedUnisexHelper>();
    FirstFrame();
    EXPECT_EQ(helper->HasItsTag(), c.hasItsTag);
    // Compared with the row and not just with null, so a tag that was added and a tag that was
    // removed would both fail.
    EXPECT_EQ(o->GetComponent<IceFieldTag>() != nullptr, c.fieldTag) << "no tag is added";
    EXPECT_EQ(o->GetComponent<LevelBoundsTag>() != nullptr, c.boundsTag) << "no tag is added";
    if (*c.warning)
        EXPECT_TRUE(log.Contains(c.warning, spdlog::level::warn)) << c.warning;
    else
        EXPECT_TRUE(log.Messages(spdlog::level::warn).empty());
}

// Each name is both the object's name, which some expected warnings quote, and the test's name, so
// it must be unique and made of letters, digits or underscores. IceWithTheOtherTag shows that the
// wrong kind of tag does not satisfy the check.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GeneratedTags,
    testing::Values(TagCase{"IceWithTag", true, true, false, true, ""},
                    TagCase{"IceWithoutTag", true, false, false, false,
                            "'IceWithoutTag' is generated ice without its IceFieldTag"},
                    TagCase{"IceWithTheOtherTag", true, false, true, false, "without its IceFieldTag"},
                    TagCase{"BoundsWithTag", false, false, true, true, ""},
                    TagCase{"BoundsWithoutTag", false, false, false, false,
                            "'BoundsWithoutTag' is generated level geometry without its LevelBoundsTag"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
