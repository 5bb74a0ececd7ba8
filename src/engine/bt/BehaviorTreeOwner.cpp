/*
 * Ties a behaviour tree to the life of a scene component. The codec loads and builds the named
 * tree while scene data is read, passing its references to the reader of that data. Starting is a
 * request held in _startPending, which Update turns into Start followed by a tick. Disabling and
 * destroying both go through StopTree, which also drops a waiting request.
 */
#include "engine/bt/BehaviorTreeOwner.h"

#include "engine/SceneObject.h"
#include "engine/bt/TreeAssets.h"
#include "engine/data/ComponentRegistry.h"

namespace engine::data {

bool FieldCodec<bt::TreeField>::Read(const Json& j, bt::TreeField& out, ReadContext& ctx) {
    if (!j.is_string()) return false;
    out.name = j.get<std::string>();
    // Dropped before the name is checked, so an empty or unknown name leaves no tree behind.
    out.instance.reset();
    if (out.name.empty()) return true;
    auto definition = bt::TreeAssets::Load(out.name);
    if (!definition) {
        ctx.Problem("behaviour tree '" + out.name + "' is not in the content");
        // True because the value had the right type; the missing tree has already been reported.
        return true;
    }
    // The tree's ids are those of the scene file being read: its references resolve with the
    // file's own, once every object of it exists.
    out.instance = std::make_unique<bt::BehaviorTree>(
        definition, [&ctx](const std::string& id, std::function<void(SceneObject*)> assign) {
            ctx.DeferRef(id, std::move(assign));
        });
    return true;
}

}  // namespace engine::data

namespace engine::bt {

void BehaviorTreeOwner::SetTree(std::unique_ptr<BehaviorTree> instance) {
    // Stopping the old tree lets its running tasks end before it is destroyed.
    if (tree.instance) tree.instance->Stop();
    tree.instance = std::move(instance);
    if (!tree.instance) return;
    tree.instance->SetOwner(&GetSceneObject());
    // The owner is set first so that OnAwake can use it. If this component is not awake yet, its
    // own Awake does both later.
    if (_awake) tree.instance->Awake();
}

void BehaviorTreeOwner::StartTree() {
    if (Tree() && !Tree()->IsRunning()) _startPending = true;
}

void BehaviorTreeOwner::StopTree() {
    _startPending = false;
    if (Tree()) Tree()->Stop();
}

void BehaviorTreeOwner::Awake() {
    _awake = true;
    if (!Tree()) return;
    Tree()->SetOwner(&GetSceneObject());
    Tree()->Awake();
}

void BehaviorTreeOwner::OnEnable() {
    if (startWhenEnabled) _startPending = true;
}

void BehaviorTreeOwner::Update() {
    BehaviorTree* t = Tree();
    if (!t) return;
    if (!t->IsRunning()) {
        if (!_startPending) return;
        _startPending = false;
        t->Start();
    }
    // The first tick falls in the same Update as the start. A tree that finishes in this tick only
    // leaves a request, so its next run begins in the next Update.
    if (t->Tick() != TaskStatus::Running && restartWhenComplete) _startPending = true;
}

void BehaviorTreeOwner::OnDisable() { StopTree(); }

void BehaviorTreeOwner::OnDestroy() { StopTree(); }

void BehaviorTreeOwner::Describe() {
    data::ComponentRegistry::Get()
        .Add<BehaviorTreeOwner>("BehaviorTreeOwner")
        .Field("tree", &BehaviorTreeOwner::tree)
        .Field("startWhenEnabled", &BehaviorTreeOwner::startWhenEnabled)
        .Field("restartWhenComplete", &BehaviorTreeOwner::restartWhenComplete)
        .Operation("StartTree", &BehaviorTreeOwner::StartTree)
        .Operation("StopTree", &BehaviorTreeOwner::StopTree);
}

void RegisterBehaviorTreeComponents() { BehaviorTreeOwner::Describe(); }

}  // namespace engine::bt
