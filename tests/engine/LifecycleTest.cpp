/*
 * Checks when the engine calls a component's callbacks and in what order, from creation through
 * activation, frames and scene changes to destruction. Probe components append their callbacks to
 * one shared log or count them, and the fixture empties that log before each test. The tests
 * change objects directly or from inside an update, advance the fixture's loop by whole frames,
 * then compare the log, the counters and the Ref handles. Because the log is compared exactly in
 * many places, an extra or reordered callback fails a test just as a missing one does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Kept outside the probes so that OnDisable and OnDestroy can still be read after the probe itself
// is gone.
std::vector<std::string> g_log;

// Rare callbacks go to the log by name, while the per-frame ones are counted, so the expected logs
// stay short however many frames run. Update leaves no log entry at all.
class Probe : public Component {
public:
    explicit Probe(std::string tag = "p") : tag(std::move(tag)) {}
    std::string tag;
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;
    // Runs inside Update, after the counter has gone up, so that a test can change the world in
    // the middle of a frame.
    std::function<void(Probe&)> onUpdate;

protected:
    void Awake() override { g_log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        ++lateUpdates;
        // Only the first call is logged. It marks the end of the probe's first full frame without
        // growing the log on later ones.
        if (lateUpdates == 1) g_log.push_back(tag + ".LateUpdate");
    }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
};

class LifecycleTest : public testsupport::EngineFixture {
protected:
    // The log outlives each test, so entries left by the previous one would break the exact
    // comparisons.
    void SetUp() override {
        EngineFixture::SetUp();
        g_log.clear();
    }
};

using Log = std::vector<std::string>;

TEST_F(LifecycleTest, AddOnActiveObjectAwakesAndEnablesAtOnceAndStartsOnTheNextFrame) {
    auto* o = SceneObject::Create("a");
    auto* p = o->AddComponent<Probe>();
    EXPECT_EQ(g_log, (Log{"p.Awake", "p.OnEnable"}));
    loop.Step();
    EXPECT_EQ(g_log, (Log{"p.Awake", "p.OnEnable", "p.Start", "p.LateUpdate"}));
    EXPECT_EQ(p->updates, 1);
}

TEST_F(LifecycleTest, InactiveObjectDelaysAwakeUntilActivated) {
    auto* o = SceneObject::Create("a");
    o->SetActive(false);
    auto* p = o->AddComponent<Probe>();
    loop.RunFrames(3);
    // Not even Awake has run: adding a component to an inactive object postpones everything until
    // activation.
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(p->updates, 0);
    o->SetActive(true);
    EXPECT_EQ(g_log, (Log{"p.Awake", "p.OnEnable"}));
}

TEST_F(LifecycleTest, ParentActivationReachesChildrenAndKeepsTheirOwnFlag) {
    auto* parent = SceneObject::Create("parent");
    auto* child = SceneObject::Create("child");
    auto* off = SceneObject::Create("off");
    child->GetNode().SetParent(&parent->GetNode());
    off->GetNode().SetParent(&parent->GetNode());
    off->SetActive(false);
    child->AddComponent<Probe>("c");
    off->AddComponent<Probe>("o");
    // Drops c's Awake and OnEnable from AddComponent, so that only the effect of the parent's
    // switching remains.
    g_log.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    // The probe on "off" logs nothing, since it was already inactive through its own flag and the
    // parent changes nothing for it.
    EXPECT_EQ(g_log, (Log{"c.OnDisable"}));
    parent->SetActive(true);
    // Awake does not come a second time; switching back on repeats OnEnable only.
    EXPECT_EQ(g_log, (Log{"c.OnDisable", "c.OnEnable"}));
    EXPECT_FALSE(off->ActiveInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentIsNotUpdatedAndStartsWhenEnabled) {
    auto* p = SceneObject::Create("a")->AddComponent<Probe>();
    p->SetEnabled(false);
    loop.RunFrames(2);
    EXPECT_EQ(p->updates, 0);
    // Start is missing because the component was disabled before its first frame; the two frames
    // that ran did not make up for it.
    EXPECT_EQ(g_log, (Log{"p.Awake", "p.OnEnable", "p.OnDisable"}));
    p->SetEnabled(true);
    loop.Step();
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(g_log.back(), "p.LateUpdate");
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    auto* o = SceneObject::Create("a");
    auto* p = o->AddComponent<Probe>();
    Ref<SceneObject> ref(o);
    Ref<Probe> pref(p);
    bool sawAliveAfterDestroy = false;
    // The lambda holds references to locals of this test, which is fine only because Step calls it
    // while they are still in scope.
    p->onUpdate = [&](Probe& self) {
        Destroy(&self.GetSceneObject());
        // Read right after Destroy, in the same Update, to show that the object outlives the call.
        sawAliveAfterDestroy = ref.IsAlive();
    };
    loop.Step();
    EXPECT_TRUE(sawAliveAfterDestroy);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    // Guards the index below: with fewer than two entries, size() - 2 would wrap round to a huge
    // unsigned number.
    ASSERT_GE(g_log.size(), 2u);
    EXPECT_EQ(g_log[g_log.size() - 2], "p.OnDisable");
    EXPECT_EQ(g_log.back(), "p.OnDestroy");
    EXPECT_TRUE(World::Get().ActiveScene()->RootObjects().empty());
}

TEST_F(LifecycleTest, DestroyImmediateRemovesTheSubtreeAtOnce) {
    auto* parent = SceneObject::Create("parent");
    auto* child = SceneObject::Create("child");
    child->GetNode().SetParent(&parent->GetNode());
    child->AddComponent<Probe>("c");
    Ref<SceneObject> childRef(child);
    DestroyImmediate(parent);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(g_log.back(), "c.OnDestroy");
    // Passing true includes inactive objects, so the probe is really gone and not merely switched
    // off.
    EXPECT_EQ(World::Get().FindObjectOfType<Probe>(true), nullptr);
    loop.Step();  // frees memory; nothing left to call
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    auto* o = SceneObject::Create("a");
    auto* p = o->AddComponent<Probe>("p");
    auto* q = o->AddComponent<Probe>("q");
    Destroy(p);
    loop.Step();
    EXPECT_EQ(o->GetComponents<Probe>(), std::vector<Probe*>{q});
    // q still gets its update in the very frame in which its neighbour is destroyed.
    EXPECT_EQ(q->updates, 1);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    auto* o = SceneObject::Create("a");
    auto* p = o->AddComponent<Probe>("p");
    Probe* added = nullptr;
    p->onUpdate = [&](Probe& self) {
        // The check keeps the second Step from adding another probe, which would replace the
        // pointer under test.
        if (!added) added = self.GetSceneObject().AddComponent<Probe>("late");
    };
    loop.Step();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->updates, 0);
    loop.Step();
    EXPECT_EQ(added->updates, 1);
}

// Inside a batch, AddComponent calls nothing. Ending the batch makes two passes in creation order,
// first Awake and then OnEnable, so an OnEnable can rely on every object of the batch being awake.
TEST_F(LifecycleTest, BatchRunsEveryAwakeBeforeAnyOnEnable) {
    World::Get().BeginLifecycleBatch();
    SceneObject::Create("a")->AddComponent<Probe>("a");
    SceneObject::Create("b")->AddComponent<Probe>("b");
    EXPECT_TRUE(g_log.empty());
    World::Get().EndLifecycleBatch();
    EXPECT_EQ(g_log, (Log{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}));
}

TEST_F(LifecycleTest, FixedStepsFollowGameTimeNotFrames) {
    auto* p = SceneObject::Create("a")->AddComponent<Probe>();
    loop.RunFrames(60);  // one second at 60 frames per second
    EXPECT_EQ(p->updates, 60);
    // One second of game time holds 1 / 0.02 = 50 fixed steps, fewer than the 60 frames, so some
    // frames run no fixed step.
    EXPECT_EQ(p->fixedUpdates, 50);  // 0.02 s steps
    EXPECT_EQ(Time::FixedStepCount(), 50u);
    EXPECT_NEAR(Time::FrameTime(), 1.0, 1e-9);
}

// The same call, Time::DeltaTime(), must give the fixed step inside FixedUpdate and the frame's
// length inside Update.
TEST_F(LifecycleTest, ClocksReadTheStepThatIsCalling) {
    struct ClockProbe : Component {
        float fixedDelta = 0, frameDelta = 0;
        void FixedUpdate() override { fixedDelta = Time::DeltaTime(); }
        void Update() override { frameDelta = Time::DeltaTime(); }
    };
    auto* c = SceneObject::Create("a")->AddComponent<ClockProbe>();
    // One frame of about 0.0167 s is shorter than a 0.02 s step. Three frames cover 0.05 s, enough
    // for FixedUpdate to have run.
    loop.RunFrames(3);
    EXPECT_FLOAT_EQ(c->fixedDelta, 0.02f);
    EXPECT_FLOAT_EQ(c->frameDelta, static_cast<float>(1.0 / 60.0));
}

TEST_F(LifecycleTest, FailingComponentDoesNotStopTheOthers) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("broken"); }
    };
    SceneObject::Create("bad")->AddComponent<Thrower>();
    auto* p = SceneObject::Create("good")->AddComponent<Probe>();
    // The exception must be caught inside Step; if it came out here, the test would end before
    // reaching the check.
    loop.Step();
    EXPECT_EQ(p->updates, 1);
}

TEST_F(LifecycleTest, UnloadSceneDestroysItsObjectsButNotTheSurvivors) {
    Scene* stage = World::Get().CreateScene("stage");
    auto* keep = SceneObject::Create("manager", stage);
    keep->AddComponent<Probe>("keep");
    // Moves the object out of "stage", so unloading that scene no longer reaches it although it
    // was created there.
    World::Get().DontDestroyOnLoad(keep);
    SceneObject::Create("ice", stage)->AddComponent<Probe>("ice");
    World::Get().UnloadScene(stage);
    EXPECT_EQ(g_log.back(), "ice.OnDestroy");
    EXPECT_EQ(World::Get().FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(keep->GetScene(), World::Get().DontDestroyOnLoadScene());
    loop.Step();
}

TEST_F(LifecycleTest, ReparentingMovesTheSubtreeIntoTheParentsScene) {
    Scene* a = World::Get().CreateScene("a");
    Scene* b = World::Get().CreateScene("b");
    auto* root = SceneObject::Create("root", b);
    auto* mover = SceneObject::Create("mover", a);
    auto* leaf = SceneObject::Create("leaf", a);
    leaf->GetNode().SetParent(&mover->GetNode());
    // Only mover is reparented, yet leaf must change scene with it, or the two would belong to
    // different scenes.
    mover->GetNode().SetParent(&root->GetNode());
    EXPECT_EQ(mover->GetScene(), b);
    EXPECT_EQ(leaf->GetScene(), b);
    EXPECT_TRUE(a->RootObjects().empty());
    World::Get().UnloadScene(b);
    // Unloading b destroyed the moved objects; a must not still list them.
    EXPECT_TRUE(a->AllObjects().empty());
}

TEST_F(LifecycleTest, FindObjectsSkipsInactiveUnlessAsked) {
    auto* on = SceneObject::Create("on")->AddComponent<Probe>();
    auto* offObj = SceneObject::Create("off");
    auto* off = offObj->AddComponent<Probe>();
    offObj->SetActive(false);
    EXPECT_EQ(World::Get().FindObjectsOfType<Probe>(), std::vector<Probe*>{on});
    // The vectors are compared element by element, so the order, here that of creation, counts
    // too.
    EXPECT_EQ(World::Get().FindObjectsOfType<Probe>(true), (std::vector<Probe*>{on, off}));
}

}  // namespace
