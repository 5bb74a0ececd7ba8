#pragma once
// ShowPanel and HidePanel: tasks that show or hide a panel, `panel` or else the Panel on the
// tree's own object. With `waitForComplete` the task runs until the panel has fully shown
// (onShowEnd) or hidden (onHideEnd); without it, it succeeds on the tick it asked the panel.
// With `checkIfShown` (`checkIfHidden`) a panel that is already shown (hidden) is left alone and
// the task succeeds at once. Without a panel the task fails.
#include "engine/DesignerEvent.h"
#include "engine/Object.h"
#include "engine/bt/Task.h"
#include "engine/bt/Variables.h"

namespace game {

class Panel;

class PanelTask : public engine::bt::Action {
public:
    engine::Ref<Panel> panel;
    engine::bt::Shared<bool> immediately{false};
    engine::bt::Shared<bool> waitForComplete{false};

    ~PanelTask() override;
    void OnAwake() override;
    engine::bt::TaskStatus OnUpdate() override;
    void OnEnd() override;
    void OnReset() override;

protected:
    explicit PanelTask(bool show) : _show(show) {}
    // checkIfShown / checkIfHidden.
    virtual bool CheckFirst() const = 0;

    bool _isStarted = false;
    bool _isOver = false;
    engine::Ref<Panel> _panel;

private:
    bool _show;
    engine::ListenerId _listener = 0;
};

class ShowPanel : public PanelTask {
public:
    engine::bt::Shared<bool> checkIfShown{false};
    ShowPanel() : PanelTask(true) {}
    void OnReset() override;

protected:
    bool CheckFirst() const override { return checkIfShown.Get(); }
};

class HidePanel : public PanelTask {
public:
    engine::bt::Shared<bool> checkIfHidden{false};
    HidePanel() : PanelTask(false) {}
    void OnReset() override;

protected:
    bool CheckFirst() const override { return checkIfHidden.Get(); }
};

void RegisterPanelTasks();

}  // namespace game
