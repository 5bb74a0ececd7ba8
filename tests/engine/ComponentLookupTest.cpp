#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A small class family: Leaf is a Mid is a Base; Other is none of them.
class Base : public Component {
public:
    std::string label;
};
class Mid : public Base {};
class Leaf : public Mid {};
class Other : public Component {};

// A component whose Component part does not sit at the start of the object: the pointer a
// look-up returns must be the one a cast gives, not the raw address of the component.
class Marker {
public:
    virtual ~Marker() = default;
    int mark = 7;
};
class MarkedMid : public Marker, public Mid {};

// Runs `onUpdate` every frame (the world's own Update phase).
class Ticker : public Component {
public:
    std::function<void()> onUpdate;

protected:
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

template <class T>
std::vector<std::string> Labels(const std::vector<T*>& found) {
    std::vector<std::string> out;
    for (T* c : found) out.push_back(c ? static_cast<Base*>(c)->label : "<null>");
    return out;
}

template <class T>
T* Labelled(SceneObject* o, std::string label) {
    T* c = o->AddComponent<T>();
    c->label = std::move(label);
    return c;
}

class ComponentLookupTest : public testsupport::EngineFixture {};

TEST_F(ComponentLookupTest, LookingForAClassFindsItAndEveryDerivedClassInComponentOrder) {
    SceneObject* o = SceneObject::Create("o");
    Labelled<Leaf>(o, "leaf");
    o->AddComponent<Other>();
    Labelled<Mid>(o, "mid");
    Labelled<Base>(o, "base");
    Labelled<MarkedMid>(o, "marked");

    struct Case {
        const char* what;
        std::function<std::vector<std::string>()> run;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"all of Base", [&] { return Labels(o->GetComponents<Base>()); }, {"leaf", "mid", "base", "marked"}},
        {"all of Mid", [&] { return Labels(o->GetComponents<Mid>()); }, {"leaf", "mid", "marked"}},
        {"all of Leaf", [&] { return Labels(o->GetComponents<Leaf>()); }, {"leaf"}},
        {"all of MarkedMid", [&] { return Labels(o->GetComponents<MarkedMid>()); }, {"marked"}},
        {"first Mid", [&] { return Labels(std::vector<Mid*>{o->GetComponent<Mid>()}); }, {"leaf"}},
        {"first Base", [&] { return Labels(std::vector<Base*>{o->GetComponent<Base>()}); }, {"leaf"}},
    };
    // Twice: the second round reads what the first one learned about each class.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.what << ", round " << round;

    EXPECT_EQ(o->GetComponents<Component>().size(), 5u);
    EXPECT_EQ(o->GetComponents<Other>().size(), 1u);
    EXPECT_EQ(o->GetComponent<Collider>(), nullptr);
    // The pointer found for a class is the one a cast gives, also behind another base.
    auto* marked = o->GetComponent<MarkedMid>();
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->mark, 7);
    EXPECT_EQ(o->GetComponents<Mid>().back(), static_cast<Mid*>(marked));
    EXPECT_EQ(static_cast<Component*>(o->GetComponents<Base>().back()), static_cast<Component*>(marked));
}

TEST_F(ComponentLookupTest, ACollidersLookUpFindsEveryKindOfCollider) {
    SceneObject* o = SceneObject::Create("o");
    auto* sphere = o->AddComponent<SphereCollider>();
    o->AddComponent<Other>();
    auto* box = o->AddComponent<BoxCollider>();
    EXPECT_EQ(o->GetComponents<Collider>(), (std::vector<Collider*>{sphere, box}));
    EXPECT_EQ(o->GetComponent<Collider>(), sphere);
    EXPECT_EQ(o->GetComponent<BoxCollider>(), box);
    EXPECT_EQ(World::Get().FindObjectsOfType<Collider>(), (std::vector<Collider*>{sphere, box}));
}

TEST_F(ComponentLookupTest, SearchesInChildrenGoDepthFirstInChildOrderAndSkipInactiveUnlessAsked) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* a = SceneObject::Create("a");
    SceneObject* a1 = SceneObject::Create("a1");
    SceneObject* b = SceneObject::Create("b");
    SceneObject* b1 = SceneObject::Create("b1");
    SceneObject* c = SceneObject::Create("c");
    a->GetNode().SetParent(&root->GetNode(), false);
    a1->GetNode().SetParent(&a->GetNode(), false);
    b->GetNode().SetParent(&root->GetNode(), false);
    b1->GetNode().SetParent(&b->GetNode(), false);
    c->GetNode().SetParent(&root->GetNode(), false);
    Labelled<Base>(root, "root");
    Labelled<Leaf>(a1, "a1");
    Labelled<Mid>(a, "a");
    Labelled<Mid>(b1, "b1");
    Labelled<Leaf>(c, "c");
    Labelled<Base>(c, "c.base");
    b->SetActive(false);

    EXPECT_EQ(Labels(root->GetComponentsInChildren<Base>()), (std::vector<std::string>{"root", "a", "a1", "c", "c.base"}));
    EXPECT_EQ(Labels(root->GetComponentsInChildren<Base>(true)),
              (std::vector<std::string>{"root", "a", "a1", "b1", "c", "c.base"}));
    EXPECT_EQ(Labels(root->GetComponentsInChildren<Mid>()), (std::vector<std::string>{"a", "a1", "c"}));
    EXPECT_EQ(root->GetComponentInChildren<Mid>()->label, "a");
    EXPECT_EQ(b->GetComponentInChildren<Mid>(), nullptr);
    EXPECT_EQ(b->GetComponentInChildren<Mid>(true)->label, "b1");
    EXPECT_EQ(root->GetComponentInChildren<Leaf>()->label, "a1");
    EXPECT_EQ(root->GetComponentInChildren<Other>(true), nullptr);
    // Upwards: the object itself first, then its ancestors (active or not).
    EXPECT_EQ(a1->GetComponentInParent<Mid>()->label, "a1");
    EXPECT_EQ(b1->GetComponentInParent<Leaf>(), nullptr);
    EXPECT_EQ(b1->GetComponentInParent<Base>()->label, "b1");
    b1->AddComponent<Other>();
    EXPECT_NE(b1->GetComponentInParent<Other>(), nullptr);
    EXPECT_EQ(a1->GetComponentInParent<Other>(), nullptr);

    // Reparenting: the subtree is found under its new parent, in its new place, and no longer
    // under the old one.
    a->GetNode().SetParent(&c->GetNode(), false);
    EXPECT_EQ(Labels(root->GetComponentsInChildren<Base>()), (std::vector<std::string>{"root", "c", "c.base", "a", "a1"}));
    EXPECT_EQ(Labels(c->GetComponentsInChildren<Mid>()), (std::vector<std::string>{"c", "a", "a1"}));
    a->GetNode().SetParent(nullptr, false);
    EXPECT_EQ(Labels(root->GetComponentsInChildren<Base>()), (std::vector<std::string>{"root", "c", "c.base"}));
    EXPECT_EQ(a->GetComponentInParent<Base>()->label, "a");
}

TEST_F(ComponentLookupTest, AddedRemovedDisabledAndDestroyedComponentsAreFoundAsTheirLifeSays) {
    SceneObject* o = SceneObject::Create("o");
    // Looked for before any exists: the look-up must not remember "none".
    EXPECT_EQ(o->GetComponent<Mid>(), nullptr);
    EXPECT_TRUE(World::Get().FindObjectsOfType<Mid>(true).empty());
    Mid* first = Labelled<Leaf>(o, "first");
    Mid* second = Labelled<Mid>(o, "second");
    Mid* third = Labelled<Mid>(o, "third");
    EXPECT_EQ(o->GetComponent<Mid>(), first);
    EXPECT_EQ(World::Get().FindObjectsOfType<Mid>(), (std::vector<Mid*>{first, second, third}));

    // Disabled: still on its object, out of the world's active ones.
    second->SetEnabled(false);
    EXPECT_EQ(o->GetComponents<Mid>(), (std::vector<Mid*>{first, second, third}));
    EXPECT_EQ(World::Get().FindObjectsOfType<Mid>(), (std::vector<Mid*>{first, third}));
    EXPECT_EQ(World::Get().FindObjectsOfType<Mid>(true), (std::vector<Mid*>{first, second, third}));
    second->SetEnabled(true);

    // Destroy waits for the end of the frame; DestroyImmediate takes it out at once.
    Destroy(first);
    EXPECT_EQ(o->GetComponent<Mid>(), first);
    DestroyImmediate(second);
    EXPECT_EQ(o->GetComponents<Mid>(), (std::vector<Mid*>{first, third}));
    EXPECT_EQ(World::Get().FindObjectsOfType<Mid>(true), (std::vector<Mid*>{first, third}));
    loop.Step();
    EXPECT_EQ(o->GetComponent<Mid>(), third);
    EXPECT_EQ(World::Get().FindObjectsOfType<Base>(true), std::vector<Base*>{third});

    // Added after the frame that swept the destroyed ones: found, after the older ones.
    Mid* fourth = Labelled<Leaf>(o, "fourth");
    EXPECT_EQ(o->GetComponents<Mid>(), (std::vector<Mid*>{third, fourth}));
    EXPECT_EQ(World::Get().FindObjectsOfType<Mid>(), (std::vector<Mid*>{third, fourth}));
    EXPECT_EQ(World::Get().FindObjectOfType<Leaf>(), fourth);

    // The object destroyed: nothing of it is found.
    DestroyImmediate(o);
    EXPECT_TRUE(World::Get().FindObjectsOfType<Base>(true).empty());
    EXPECT_EQ(World::Get().FindObjectOfType<Mid>(true), nullptr);
    loop.Step();
    EXPECT_TRUE(World::Get().FindObjectsOfType<Component>(true).empty());
}

TEST_F(ComponentLookupTest, FindObjectsOfTypeReadsEveryLoadedSceneInCreationOrder) {
    Scene* first = World::Get().CreateScene("first");
    Scene* second = World::Get().CreateScene("second");
    SceneObject* a = SceneObject::Create("a", first);
    SceneObject* b = SceneObject::Create("b", second);
    SceneObject* off = SceneObject::Create("off", second);
    SceneObject* kept = SceneObject::Create("kept", first);
    off->SetActive(false);
    Base* a1 = Labelled<Base>(a, "a1");
    Base* b1 = Labelled<Leaf>(b, "b1");
    Base* off1 = Labelled<Mid>(off, "off1");
    Base* kept1 = Labelled<Mid>(kept, "kept1");
    Base* a2 = Labelled<Mid>(a, "a2");
    World::Get().DontDestroyOnLoad(kept);

    EXPECT_EQ(Labels(World::Get().FindObjectsOfType<Base>()), (std::vector<std::string>{"a1", "b1", "kept1", "a2"}));
    EXPECT_EQ(Labels(World::Get().FindObjectsOfType<Base>(true)),
              (std::vector<std::string>{"a1", "b1", "off1", "kept1", "a2"}));
    EXPECT_EQ(Labels(World::Get().FindObjectsOfType<Mid>(true)), (std::vector<std::string>{"b1", "off1", "kept1", "a2"}));
    EXPECT_EQ(World::Get().FindObjectOfType<Mid>(), b1);
    EXPECT_EQ(World::Get().FindObjectOfType<Leaf>(), b1);
    EXPECT_EQ(World::Get().FindObjectOfType<Other>(true), nullptr);

    // An object made active again is found again, in its old place.
    off->SetActive(true);
    EXPECT_EQ(Labels(World::Get().FindObjectsOfType<Mid>()), (std::vector<std::string>{"b1", "off1", "kept1", "a2"}));

    // Unloading a scene takes its components with it; the survivors stay.
    World::Get().UnloadScene(first);
    EXPECT_EQ(World::Get().FindObjectsOfType<Base>(), (std::vector<Base*>{b1, off1, kept1}));
    loop.Step();
    EXPECT_EQ(World::Get().FindObjectsOfType<Base>(), (std::vector<Base*>{b1, off1, kept1}));
    Base* late = Labelled<Base>(SceneObject::Create("late", second), "late");
    EXPECT_EQ(World::Get().FindObjectsOfType<Base>(), (std::vector<Base*>{b1, off1, kept1, late}));
    (void)a1;
    (void)a2;
}

TEST_F(ComponentLookupTest, AComponentDestroyedDuringIterationIsNotFoundAgain) {
    SceneObject* o = SceneObject::Create("o");
    std::vector<Base*> made;
    for (int i = 0; i < 5; ++i) made.push_back(Labelled<Mid>(SceneObject::Create("m" + std::to_string(i)), std::to_string(i)));
    // A walk over the world's Mids that takes the next one out as it goes: the list it walks
    // keeps its pointers (their memory stays until the frame ends), and a new look-up during the
    // same walk no longer sees the ones taken out.
    std::vector<std::vector<std::string>> seen;
    auto* ticker = o->AddComponent<Ticker>();
    ticker->onUpdate = [&] {
        std::vector<Mid*> all = World::Get().FindObjectsOfType<Mid>();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (i + 1 < all.size()) DestroyImmediate(&all[i + 1]->GetSceneObject());
            seen.push_back(Labels(World::Get().FindObjectsOfType<Mid>()));
            ++i;
        }
        ticker->onUpdate = nullptr;
    };
    loop.Step();
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{"0", "2", "3", "4"}, {"0", "2", "4"}, {"0", "2", "4"}}));
    EXPECT_EQ(Labels(World::Get().FindObjectsOfType<Mid>()), (std::vector<std::string>{"0", "2", "4"}));
    EXPECT_EQ(Labels(World::Get().FindObjectsOfType<Base>()), (std::vector<std::string>{"0", "2", "4"}));
    (void)made;
}

}  // namespace
