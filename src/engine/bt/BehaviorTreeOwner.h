#pragma once
// BehaviorTreeOwner: the component that runs a behaviour tree on its scene object. In scene
// data it names its tree, and the tree's references ({"ref": "<id>"}) name objects of the same
// scene file, resolved as bindings are when the scene loads:
//
//   {"type": "BehaviorTreeOwner", "fields": {"tree": "ScreenFlow", "restartWhenComplete": true}}
//
// Lifecycle: the tree is created with the component (its tasks awake in the component's Awake);
// while the component is enabled and its object active, the tree is started (with
// `startWhenEnabled`, or by StartTree) and ticked once a frame in Update; when it completes it
// starts again on the next frame with `restartWhenComplete`, else it waits for StartTree.
// Disabling the component or its object, or destroying it, stops the tree: running tasks end
// and the tree completes. A re-enabled owner starts the tree afresh.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/bt/BehaviorTree.h"

namespace engine::bt {

// The `tree` field: the tree's content name, and the running tree built from it.
struct TreeField {
    std::string name;
    std::unique_ptr<BehaviorTree> instance;
};

class BehaviorTreeOwner : public Component {
public:
    TreeField tree;
    bool startWhenEnabled = true;
    bool restartWhenComplete = false;

    BehaviorTree* Tree() const { return tree.instance.get(); }
    // A tree built by code in place of the named one; it is awoken at once if this component is.
    void SetTree(std::unique_ptr<BehaviorTree> instance);
    // Starts the tree (ticked from the next Update) if it is not running.
    void StartTree();
    void StopTree();

    static void Describe();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool _awake = false;
    bool _startPending = false;
};

void RegisterBehaviorTreeComponents();

}  // namespace engine::bt

namespace engine::data {
template <>
struct FieldCodec<bt::TreeField> {
    static bool Read(const Json& j, bt::TreeField& out, ReadContext& ctx);
    static Json Write(const bt::TreeField& v, WriteContext&) { return v.name; }
};
}  // namespace engine::data
