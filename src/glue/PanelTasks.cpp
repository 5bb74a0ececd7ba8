#include "glue/PanelTasks.h"

#include "engine/SceneObject.h"
#include "engine/bt/TaskRegistry.h"
#include "ui/Panel.h"

namespace game {

using engine::bt::Shared;
using engine::bt::TaskStatus;

PanelTask::~PanelTask() {
    // The listener points at this task; a panel that outlives the tree must not call it.
    if (Panel* p = _panel.Get(); p && _listener) (_show ? p->onShowEnd : p->onHideEnd).RemoveListener(_listener);
}

void PanelTask::OnAwake() {
    _panel = panel;
    if (!_panel && Owner()) _panel = engine::Ref<Panel>(Owner()->GetComponent<Panel>());
    if (Panel* p = _panel.Get(); p && waitForComplete.Get())
        _listener = (_show ? p->onShowEnd : p->onHideEnd).AddListener([this] { _isOver = true; });
}

TaskStatus PanelTask::OnUpdate() {
    Panel* p = _panel.Get();
    if (!p) return TaskStatus::Failure;
    if (!_isStarted) {
        if (CheckFirst() && p->IsShown() == _show) return TaskStatus::Success;
        // Only the end of the show (hide) asked for here counts, not one that ended earlier.
        _isOver = false;
        if (_show)
            p->Show(immediately.Get());
        else
            p->Hide(immediately.Get());
        _isStarted = true;
    }
    if (waitForComplete.Get() && !_isOver) return TaskStatus::Running;
    _isStarted = false;
    _isOver = false;
    return TaskStatus::Success;
}

void PanelTask::OnEnd() {
    // Aborted while waiting: the next run asks the panel again.
    _isStarted = false;
}

void PanelTask::OnReset() {
    panel.Reset();
    immediately = Shared<bool>(false);
    waitForComplete = Shared<bool>(false);
}

void ShowPanel::OnReset() {
    PanelTask::OnReset();
    checkIfShown = Shared<bool>(false);
}

void HidePanel::OnReset() {
    PanelTask::OnReset();
    checkIfHidden = Shared<bool>(false);
}

void RegisterPanelTasks() {
    auto& r = engine::bt::TaskRegistry::Get();
    r.Add<ShowPanel>("ShowPanel")
        .Field("panel", &ShowPanel::panel)
        .Field("immediately", &ShowPanel::immediately)
        .Field("waitForComplete", &ShowPanel::waitForComplete)
        .Field("checkIfShown", &ShowPanel::checkIfShown);
    r.Add<HidePanel>("HidePanel")
        .Field("panel", &HidePanel::panel)
        .Field("immediately", &HidePanel::immediately)
        .Field("waitForComplete", &HidePanel::waitForComplete)
        .Field("checkIfHidden", &HidePanel::checkIfHidden);
}

}  // namespace game
