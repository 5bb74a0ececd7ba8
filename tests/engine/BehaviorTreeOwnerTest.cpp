/*
 * Checks how a BehaviorTreeOwner component loads, starts, ticks and stops its tree as frames run.
 * Most tests write tree and scene files into a temporary content folder, load the stage scene from
 * it, run frames on the fixture's loop and compare the probe log or the tree's state with what is
 * expected. The last test needs no scene file and hands the owner a tree built in code. The probe
 * log is one global list, so entries pile up through a test until it is cleared.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/BehaviorTreeProbe.h"
#include "engine/EngineComponents.h"
#include "engine/SceneObject.h"
#include "engine/bt/BehaviorTreeOwner.h"
#include "engine/bt/TreeAssets.h"
#include "engine/data/Assets.h"
#include "support/EngineFixture.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::bt;

namespace {

// Trees and scenes in a content folder of the test's own, loaded as the game loads its content.
class BehaviorTreeOwnerTest : public testsupport::EngineFixture {
protected:
    testsupport::TempDir dir;

    // Component and task types are registered before a test loads its files, as the JSON refers to
    // both by name. The log is global and would otherwise still hold the entries of an earlier
    // test.
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterEngineComponents();
        bttest::Probe::Register();
        bttest::g_log.clear();
        std::filesystem::create_directories(dir / "behaviour");
        std::filesystem::create_directories(dir / "scenes");
    }
    void TearDown() override {
        Assets::Get().Clear();
        EngineFixture::TearDown();
    }

    void WriteTree(const std::string& name, const std::string& text) {
        testsupport::WriteText(dir / "behaviour" / (name + ".tree.json"), text);
    }
    // A scene with the tree's owner ("Runner") and an object the tree may name ("t").
    Scene* LoadStage(const std::string& ownerFields) {
        // ownerFields is spliced in as it stands, so it must be a whole JSON object such as
        // {"tree": "flow"}.
        testsupport::WriteText(dir / "scenes" / "stage.scene.json", R"({"objects": [
            {"id": "runner", "name": "Runner", "components": [{"type": "BehaviorTreeOwner", "fields": )" +
                                                                        ownerFields + R"(}]},
            {"id": "t", "name": "Target"}]})");
        Assets::Get().SetContentRoot(dir.Path());
        return Assets::Get().LoadScene("stage");
    }
    static SceneObject* Named(Scene* scene, const std::string& name) {
        for (SceneObject* o : scene->AllObjects())
            if (o->Name() == name) return o;
        return nullptr;
    }
    // The scene must be loaded and hold a Runner, since the object found is dereferenced at once.
    static BehaviorTreeOwner* OwnerIn(Scene* scene) { return Named(scene, "Runner")->GetComponent<BehaviorTreeOwner>(); }
};

TEST_F(BehaviorTreeOwnerTest, LoadsItsTreeByNameResolvingIdsOfItsSceneAndTicksOnceAFrame) {
    WriteTree("flow", R"({"root": {"task": "Probe", "fields": {"label": "a", "script": "R", "partner": {"ref": "t"}}}})");
    Scene* scene = LoadStage(R"({"tree": "flow"})");
    ASSERT_NE(scene, nullptr);
    BehaviorTreeOwner* owner = OwnerIn(scene);
    ASSERT_NE(owner->Tree(), nullptr);
    auto* probe = owner->Tree()->TasksOf<bttest::Probe>().front();
    EXPECT_EQ(probe->partner.Get(), Named(scene, "Target"));
    EXPECT_EQ(owner->Tree()->Owner(), &owner->GetSceneObject());
    // The script R answers Running for good, so the tree never completes and the update count
    // equals the frames run.
    loop.RunFrames(3);
    EXPECT_EQ(probe->updates, 3);
}

TEST_F(BehaviorTreeOwnerTest, RestartsOnTheNextFrameWhenCompleteOnlyWhenAsked) {
    WriteTree("once", R"({"root": {"task": "Probe", "fields": {"label": "a", "script": "S"}}})");
    // The probe succeeds on its first tick, so a run takes one frame: over 4 frames the restarting
    // owner completes 4 runs, the other stays at 1.
    for (bool restart : {false, true}) {
        World::Get().Clear();
        Scene* scene = LoadStage(std::string(R"({"tree": "once", "restartWhenComplete": )") + (restart ? "true" : "false") + "}");
        loop.RunFrames(4);
        EXPECT_EQ(OwnerIn(scene)->Tree()->CompletedRuns(), restart ? 4 : 1) << "restart " << restart;
    }
}

TEST_F(BehaviorTreeOwnerTest, WaitsForStartTreeWithoutStartWhenEnabled) {
    WriteTree("once", R"({"root": {"task": "Probe", "fields": {"label": "a", "script": "S"}}})");
    BehaviorTreeOwner* owner = OwnerIn(LoadStage(R"({"tree": "once", "startWhenEnabled": false})"));
    loop.RunFrames(2);
    EXPECT_EQ(bttest::Log(), "");
    // The run completes on its first tick and no restart is asked for, so two frames add one aS,
    // not two.
    owner->StartTree();
    loop.RunFrames(2);
    EXPECT_EQ(bttest::Log(), "aS");
}

TEST_F(BehaviorTreeOwnerTest, IsStoppedWithItsOwnerAndStartsAfreshWhenEnabledAgain) {
    WriteTree("long", R"({"root": {"task": "Probe", "fields": {"label": "a", "script": "R", "lifecycle": true}}})");
    Scene* scene = LoadStage(R"({"tree": "long"})");
    SceneObject* runner = Named(scene, "Runner");
    loop.RunFrames(2);
    EXPECT_EQ(bttest::Log(), "a.awake a+ aR aR");

    bttest::g_log.clear();
    // Switching the object off ends the task at once, with no frame in between. The probe writes
    // a~ because its last answer was Running.
    runner->SetActive(false);
    EXPECT_EQ(bttest::Log(), "a~ a.complete");
    loop.RunFrames(2);
    EXPECT_EQ(bttest::Log(), "a~ a.complete");

    bttest::g_log.clear();
    // The new run begins with a+ but has no second a.awake, as the tree's tasks were awoken
    // before.
    runner->SetActive(true);
    loop.RunFrames(1);
    EXPECT_EQ(bttest::Log(), "a+ aR");

    bttest::g_log.clear();
    // Destroy takes effect at the end of the frame, so the tree is ticked once more (aR) before it
    // is stopped.
    Destroy(runner);
    loop.RunFrames(1);
    EXPECT_EQ(bttest::Log(), "aR a~ a.complete");
}

TEST_F(BehaviorTreeOwnerTest, ATreeFileWithAnUnknownTaskLoadsTheRestAndNamesTheNode) {
    WriteTree("flow", R"({"root": {"task": "Sequence", "children": [
        {"task": "Probe", "fields": {"label": "a"}},
        {"task": "ShowMenu"},
        {"task": "Probe", "fields": {"label": "c", "partner": {"ref": "nobody"}}}]}})");
    // Capture has to begin before the load, since the warnings are written while the scene and its
    // tree are read.
    testsupport::LogCapture log;
    Scene* scene = LoadStage(R"({"tree": "flow"})");
    EXPECT_TRUE(log.Contains("flow.tree.json: Sequence/ShowMenu[1]: unknown task 'ShowMenu'", spdlog::level::warn));
    // A reference to an id the scene does not have is the scene's dangling reference.
    EXPECT_TRUE(log.Contains("stage.scene.json: Runner: dangling reference to 'nobody'", spdlog::level::warn));
    loop.RunFrames(1);
    // The unknown child neither fails the sequence nor ends it: both probes run in one tick, on
    // their default script S.
    EXPECT_EQ(bttest::Log(), "aS cS");
    EXPECT_EQ(OwnerIn(scene)->Tree()->Status(), TaskStatus::Success);
}

TEST_F(BehaviorTreeOwnerTest, NamesThatAreNotTreesOfTheContentAreReported) {
    testsupport::LogCapture log;
    Scene* scene = LoadStage(R"({"tree": "missing"})");
    EXPECT_TRUE(log.Contains("stage.scene.json: Runner: behaviour tree 'missing' is not in the content"));
    EXPECT_EQ(OwnerIn(scene)->Tree(), nullptr);
    loop.RunFrames(1);  // an owner without a tree does nothing
    // A name that climbs out of its folder is refused with an error, even though a scene file of
    // that name may exist.
    EXPECT_EQ(TreeAssets::Load("../scenes/stage"), nullptr);
    EXPECT_TRUE(log.Contains("refused behaviour tree name '../scenes/stage'", spdlog::level::err));
}

TEST_F(BehaviorTreeOwnerTest, ATreeBuiltByCodeRunsOnTheOwner) {
    Assets::Get().SetContentRoot(dir.Path());
    SceneObject* o = SceneObject::Create("Runner");
    auto* owner = o->AddComponent<BehaviorTreeOwner>();
    owner->SetTree(bttest::TreeFrom(R"({"root": {"task": "Probe", "fields": {"label": "a", "script": "R", "lifecycle": true}}})"));
    // SetTree awakes the tasks straight away, while the start (a+) waits for the first frame.
    EXPECT_EQ(bttest::Log(), "a.awake");
    EXPECT_EQ(owner->Tree()->Owner(), o);
    loop.RunFrames(2);
    EXPECT_EQ(bttest::Log(), "a.awake a+ aR aR");
}

}  // namespace
