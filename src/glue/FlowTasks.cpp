#include "glue/FlowTasks.h"

#include <algorithm>

#include "core/GameManager.h"
#include "economy/StatisticsManager.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/bt/TaskRegistry.h"
#include "engine/data/ComponentRegistry.h"
#include "progression/AddressableManager.h"
#include "ui/Panel.h"
#include "ui/Screens.h"

namespace game {

using engine::bt::Shared;
using engine::bt::TaskStatus;

TaskStatus CallOperations::OnUpdate() {
    calls.Invoke();
    return TaskStatus::Success;
}

namespace {

// The panel of the screen's object in the loaded scenes, shown or not; nullptr when there is none.
Panel* FindScreenPanel(const std::string& name) {
    const ScreenInfo* info = FindScreen(name);
    if (!info) return nullptr;
    for (Panel* p : engine::World::Get().FindObjectsOfType<Panel>(true))
        if (p->GetSceneObject().Name() == info->panelObject) return p;
    return nullptr;
}

}  // namespace

void ShowScreen::OnStart() {
    // Looked up on every run: a screen's object may come with a later scene.
    _panel = engine::Ref<Panel>(FindScreenPanel(screen));
    _seenShown = false;
    if (Panel* p = _panel.Get()) p->Show(false);
}

TaskStatus ShowScreen::OnUpdate() {
    Panel* p = _panel.Get();
    if (!p) return TaskStatus::Failure;
    if (!waitUntilHidden.Get()) return TaskStatus::Success;
    // A show waits for its delay before the object turns active: hidden only counts once it was up.
    if (p->IsShown()) _seenShown = true;
    return _seenShown && !p->IsShown() ? TaskStatus::Success : TaskStatus::Running;
}

void ShowScreen::OnReset() {
    screen.clear();
    waitUntilHidden = Shared<bool>(false);
}

TaskStatus CanBuyCoinSkin::OnUpdate() {
    // A tree never makes the managers: without them there is nothing to buy.
    if (!GameManager::IsInstanceCreated() || !AddressableManager::IsInstanceCreated())
        return TaskStatus::Failure;
    const auto& owned = StatisticsManager::Consumable().purchasedPlayerSkins;
    const auto& skins = AddressableManager::Instance()->GetPlayerPerCoinsList();
    bool left = std::any_of(skins.begin(), skins.end(),
                            [&owned](const std::string& s) { return owned.count(s) == 0; });
    bool affordable = StatisticsManager::CoinsCount() >= GameManager::Instance()->GetCost();
    return left && affordable ? TaskStatus::Success : TaskStatus::Failure;
}

TaskStatus IsTrue::OnUpdate() { return value.Get() ? TaskStatus::Success : TaskStatus::Failure; }

void IsTrue::OnReset() { value = Shared<bool>(false); }

TaskStatus CountDown::OnUpdate() {
    value.Set(std::max(0.0f, value.Get() - engine::Time::FrameDeltaTime()));
    return TaskStatus::Running;
}

void CountDown::OnReset() {
    from = Shared<float>(0.0f);
    value = Shared<float>(0.0f);
}

void RegisterFlowTasks() {
    auto& r = engine::bt::TaskRegistry::Get();
    r.Add<CallOperations>("CallOperations").Field("calls", &CallOperations::calls);
    r.Add<ShowScreen>("ShowScreen")
        .Field("screen", &ShowScreen::screen)
        .Field("waitUntilHidden", &ShowScreen::waitUntilHidden);
    r.Add<CanBuyCoinSkin>("CanBuyCoinSkin");
    r.Add<IsTrue>("IsTrue").Field("value", &IsTrue::value);
    r.Add<CountDown>("CountDown").Field("from", &CountDown::from).Field("value", &CountDown::value);
}

}  // namespace game
