// Scene data binding an operation that takes a scene object to an event that carries one: without
// an argument the operation is given the event's object, with one the object the data names; an
// event that carries no object cannot be bound so.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneData.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace engine::data;

namespace {

// Keeps each object Take is given, null included and in call order, so a test can read from
// `taken` what every binding passed on.
class Picker : public Component {
public:
    DesignerEvent<SceneObject*> onPick;
    DesignerEvent<> onPlain;
    std::vector<SceneObject*> taken;
    void Take(SceneObject* o) { taken.push_back(o); }

    // The strings are the names the scene text uses for the type, its events and its operation.
    // SetUp runs this before a test parses a scene.
    static void Register() {
        ComponentRegistry::Get()
            .Add<Picker>("Picker")
            .Field("onPick", &Picker::onPick)
            .Field("onPlain", &Picker::onPlain)
            .Operation("Take", &Picker::Take);
    }
};

class EventObjectBinding : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Picker::Register();
    }
};

TEST_F(EventObjectBinding, AnOperationBoundWithoutAnArgumentTakesTheEventsObject) {
    // Both bindings call Take on b, which stands after a in the list. The first has no argument;
    // the second names a.
    const char* scene = R"({"objects": [
      {"id": "a", "name": "A", "components": [{"type": "Picker", "fields": {
         "onPick": [{"target": "b", "component": "Picker", "operation": "Take"},
                    {"target": "b", "component": "Picker", "operation": "Take", "argument": {"ref": "a"}}]}}]},
      {"id": "b", "name": "B", "components": [{"type": "Picker"}]}
    ]})";
    SceneData d = ParseSceneData(Json::parse(scene), "pick.scene.json");
    auto r = Instantiate(d, World::Get().ActiveScene());
    ASSERT_TRUE(d.problems.empty() && r.problems.empty()) << (r.problems.empty() ? "" : r.problems.front());
    ASSERT_EQ(r.roots.size(), 2u);
    SceneObject* picked = SceneObject::Create("Picked");
    r.roots[0]->GetComponent<Picker>()->onPick.Invoke(picked);
    // A null event object is passed on as null and does not suppress the call. The two Invokes
    // therefore leave picked, a, null, a in b's list.
    r.roots[0]->GetComponent<Picker>()->onPick.Invoke(nullptr);
    EXPECT_EQ(r.roots[1]->GetComponent<Picker>()->taken,
              (std::vector<SceneObject*>{picked, r.roots[0], nullptr, r.roots[0]}));
    // Written back as it was read: the binding without an argument stays without one.
    Json written = WriteSceneData({r.roots[0]});
    // Only the first root is written, so a is at index 0 and its Picker is its only component.
    const Json& bindings = written["objects"][0]["components"][0]["fields"]["onPick"];
    ASSERT_EQ(bindings.size(), 2u);
    EXPECT_FALSE(bindings[0].contains("argument"));
    EXPECT_TRUE(bindings[1].contains("argument"));
}

TEST_F(EventObjectBinding, AnEventWithoutAnObjectNeedsTheArgument) {
    const char* scene = R"({"objects": [
      {"id": "a", "name": "A", "components": [{"type": "Picker", "fields": {
         "onPlain": [{"target": "a", "component": "Picker", "operation": "Take"}]}}]}
    ]})";
    SceneData d = ParseSceneData(Json::parse(scene), "plain.scene.json");
    auto r = Instantiate(d, World::Get().ActiveScene());
    std::vector<std::string> all = d.problems;
    // The problem may come from parsing or from instantiating; joining both lists accepts either.
    all.insert(all.end(), r.problems.begin(), r.problems.end());
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const std::string& p) {
        return p.find("'Picker.Take' needs an object as its argument") != std::string::npos;
    }));
    auto* picker = r.roots[0]->GetComponent<Picker>();
    // The object and its Picker exist despite the problem, but the refused binding must not call
    // Take, not even with null.
    picker->onPlain.Invoke();
    EXPECT_TRUE(picker->taken.empty());
}

}  // namespace
