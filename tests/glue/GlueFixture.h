#pragma once
// The game's tree tasks in real trees: a tree from JSON text whose references ({"ref": "<id>"})
// name objects the test made, run by hand one tick at a time; the game's event bus is real.
#include <map>
#include <memory>
#include <string>

#include "engine/SceneObject.h"
#include "engine/bt/BehaviorTree.h"
#include "glue/GlueTasks.h"
#include "support/GameFixture.h"

namespace gluetest {

class GlueFixture : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game::RegisterGlueTasks();
        engine::bt::Globals().Clear();
    }
    void TearDown() override {
        trees.clear();  // tasks unsubscribe from the bus before the fixture checks it
        engine::bt::Globals().Clear();
        GameFixture::TearDown();
    }

    // A tree of `root` (a node's JSON) with `variables` (the "variables" object's JSON), awake.
    engine::bt::BehaviorTree& Tree(const std::string& root, const std::string& variables = "{}",
                                   engine::SceneObject* owner = nullptr) {
        auto definition = std::make_shared<engine::bt::TreeDefinition>(engine::bt::ParseTree(
            engine::data::Json::parse(R"({"variables": )" + variables + R"(, "root": )" + root + "}"), "test.tree.json"));
        auto tree = std::make_unique<engine::bt::BehaviorTree>(
            definition, [this](const std::string& id, std::function<void(engine::SceneObject*)> assign) {
                auto it = objects.find(id);
                assign(it == objects.end() ? nullptr : it->second);
            });
        EXPECT_TRUE(tree->Problems().empty()) << tree->Problems().front();
        tree->SetOwner(owner);
        tree->Awake();
        trees.push_back(std::move(tree));
        return *trees.back();
    }
    // Starts the tree if it is not running, and ticks it once.
    static engine::bt::TaskStatus Tick(engine::bt::BehaviorTree& tree) {
        tree.Start();
        return tree.Tick();
    }
    // Object ids the trees' references may name.
    engine::SceneObject* Object(const std::string& id) {
        engine::SceneObject* o = engine::SceneObject::Create(id);
        objects[id] = o;
        return o;
    }

    std::map<std::string, engine::SceneObject*> objects;
    std::vector<std::unique_ptr<engine::bt::BehaviorTree>> trees;
};

using engine::bt::TaskStatus;

}  // namespace gluetest
