/*
 * Checks the rules by which a scene keeps one manager of each type: lookup or creation on demand,
 * removal of duplicates, and what happens on destruction and scene unload. The tests reach the
 * same manager by different routes, through the static calls or by adding the component to an
 * object, then compare the returned pointer with the first one. Hook counters shared by the whole
 * test class show whether a manager was set up or merely torn down. They are static, so each test
 * starts by clearing them.
 */
#include <gtest/gtest.h>

#include "core/SceneSingleton.h"
#include "engine/World.h"
#include "support/GameFixture.h"

using engine::Ref;
using engine::SceneObject;
using engine::World;
using game::SceneSingleton;

namespace {

struct Counts {
    int constructs = 0;
    int destructs = 0;
};

// Counts its hooks in static storage, because a duplicate is already destroyed when a test wants
// to know what ran on it. The two counts are not a pair: a duplicate adds to destructs without
// ever adding to constructs, so one live manager and one rejected copy read 1 and 1.
class TestManager : public SceneSingleton<TestManager> {
public:
    static inline Counts counts;
    bool constructed = false;

protected:
    void OnConstruct() override {
        ++counts.constructs;
        constructed = true;
    }
    void OnDestruct() override { ++counts.destructs; }
};

// A second type with no hooks, used to show that registering or losing one manager type leaves the
// other alone.
class OtherManager : public SceneSingleton<OtherManager> {};

class SceneSingletonTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        TestManager::counts = {};
    }
    // Stays valid across the reset in SetUp, which assigns into the same static object rather than
    // replacing it.
    Counts& counts = TestManager::counts;
};

TEST_F(SceneSingletonTest, InstanceCreatesAManagerWhenThereIsNoneAndKeepsIt) {
    EXPECT_FALSE(TestManager::IsInstanceCreated());
    TestManager* first = TestManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->constructed);
    EXPECT_EQ(first->GetSceneObject().Name(), engine::DEFAULT_OBJECT_NAME);
    EXPECT_TRUE(TestManager::IsInstanceCreated());
    EXPECT_EQ(TestManager::Instance(), first);
    EXPECT_EQ(counts.constructs, 1);
    EXPECT_EQ(World::Get().FindObjectsOfType<TestManager>().size(), 1u);
    // Each manager type has its own registration.
    EXPECT_FALSE(OtherManager::IsInstanceCreated());
}

TEST_F(SceneSingletonTest, ASecondManagerInTheSceneDestroysItsWholeObjectAtOnce) {
    SceneObject* firstObject = SceneObject::Create("Managers");
    TestManager* first = firstObject->AddComponent<TestManager>();
    SceneObject* secondObject = SceneObject::Create("Copy");
    // Taken before the component is added, since that call destroys the object; the raw pointer
    // could not tell afterwards that it is gone.
    Ref<SceneObject> second(secondObject);
    secondObject->AddComponent<TestManager>();

    EXPECT_FALSE(second);  // gone before the frame ends
    EXPECT_EQ(counts.constructs, 1);
    EXPECT_EQ(counts.destructs, 1);  // the duplicate's OnDestruct still ran
    EXPECT_EQ(TestManager::Instance(), first);
    EXPECT_EQ(World::Get().FindObjectsOfType<TestManager>().size(), 1u);
}

TEST_F(SceneSingletonTest, OnlyTheFirstCreatedSurvivesASceneLoad) {
    World& world = World::Get();
    world.BeginLifecycleBatch();  // as a scene load: every Awake after the objects exist
    TestManager* first = SceneObject::Create("A")->AddComponent<TestManager>();
    Ref<SceneObject> second(SceneObject::Create("B"));
    second->AddComponent<TestManager>();
    world.EndLifecycleBatch();

    EXPECT_FALSE(second);
    // Creation order decides the winner here: A was made first, so its manager is constructed and
    // B's goes with its object when the batch ends.
    EXPECT_TRUE(first->constructed);
    EXPECT_EQ(counts.constructs, 1);
    EXPECT_EQ(counts.destructs, 1);
    EXPECT_EQ(TestManager::Instance(), first);
}

TEST_F(SceneSingletonTest, InstanceTakesALoadedManagerThatHasNotAwokenYet) {
    World& world = World::Get();
    world.BeginLifecycleBatch();
    TestManager* placed = SceneObject::Create("Managers")->AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), placed);  // found in the scene, no new object
    world.EndLifecycleBatch();
    EXPECT_EQ(TestManager::Instance(), placed);
    // One construct in total, although both Instance and the delayed Awake have dealt with this
    // manager.
    EXPECT_EQ(counts.constructs, 1);
    EXPECT_EQ(counts.destructs, 0);
}

TEST_F(SceneSingletonTest, AManagerOnAnInactiveObjectIsNotTakenAndStandsDownWhenActivated) {
    SceneObject* hidden = SceneObject::Create("Hidden");
    // Must come before AddComponent, otherwise the manager would awake at once and register
    // itself.
    hidden->SetActive(false);
    hidden->AddComponent<TestManager>();
    Ref<SceneObject> hiddenRef(hidden);

    TestManager* made = TestManager::Instance();
    EXPECT_NE(&made->GetSceneObject(), hidden);
    hidden->SetActive(true);  // its Awake finds the registered instance
    EXPECT_FALSE(hiddenRef);
    EXPECT_EQ(TestManager::Instance(), made);
    EXPECT_EQ(counts.constructs, 1);
    EXPECT_EQ(counts.destructs, 1);
}

TEST_F(SceneSingletonTest, ADestroyedInstanceReadsAsNone) {
    TestManager* first = TestManager::Instance();
    engine::DestroyImmediate(&first->GetSceneObject());
    EXPECT_FALSE(TestManager::IsInstanceCreated());
    EXPECT_EQ(counts.destructs, 1);

    TestManager* second = TestManager::Instance();
    EXPECT_NE(second, first);
    // The counters run on within a test, so the replacement brings the total to 2.
    EXPECT_EQ(counts.constructs, 2);

    // A deferred destroy too, once the frame has ended.
    engine::Destroy(second);
    // A deferred destroy leaves the manager registered until the frame ends, so it still counts as
    // created here.
    EXPECT_TRUE(TestManager::IsInstanceCreated());
    loop.RunFrames(1);
    EXPECT_FALSE(TestManager::IsInstanceCreated());
}

TEST_F(SceneSingletonTest, DontDestroyOnLoadDecidesWhetherTheManagerOutlivesItsScene) {
    World& world = World::Get();
    engine::Scene* stage = world.CreateScene("stage");
    world.SetActiveScene(stage);

    TestManager* kept = SceneObject::Create("Kept", stage)->AddComponent<TestManager>();
    // The default moves the manager out of the stage it was created in, which is why unloading
    // that stage later spares it.
    EXPECT_EQ(kept->GetSceneObject().GetScene(), world.DontDestroyOnLoadScene());

    SceneObject* local = SceneObject::Create("Local", stage);
    local->SetActive(false);  // set the field before the component awakes
    auto* other = local->AddComponent<OtherManager>();
    other->SetDontDestroyOnLoad(false);
    local->SetActive(true);
    EXPECT_EQ(other->GetSceneObject().GetScene(), stage);

    world.UnloadScene(stage);
    EXPECT_TRUE(TestManager::IsInstanceCreated());
    EXPECT_FALSE(OtherManager::IsInstanceCreated());
}

TEST_F(SceneSingletonTest, CreateInstanceMakesOneOnlyWhenNoneIsRegistered) {
    TestManager* made = TestManager::CreateInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(TestManager::CreateInstance(), made);
    EXPECT_EQ(counts.constructs, 1);

    // Forcing a second object gives the registered instance back; the new one stood down.
    EXPECT_EQ(TestManager::CreateInstanceObject(), made);
    // Three calls so far and still one construct; the single destruct comes from the object that
    // CreateInstanceObject forced into being.
    EXPECT_EQ(counts.constructs, 1);
    EXPECT_EQ(counts.destructs, 1);
    EXPECT_EQ(World::Get().FindObjectsOfType<TestManager>().size(), 1u);
}

}  // namespace
