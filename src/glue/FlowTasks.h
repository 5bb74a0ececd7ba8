#pragma once
// Flow tasks: the steps with which the game scene's trees move from one screen to the next.
//
//   CallOperations  calls its `calls` in order (bindings as scene data writes them: target,
//                   component, operation, argument) and succeeds. The way a tree does what a
//                   screen's button would (the game manager's Next, the level manager's
//                   RestartLevel) where that screen is not there to be pressed.
//   ShowScreen      shows the screen named `screen` (a name of the screens' table, such as
//                   "bonus-end") and succeeds; with `waitUntilHidden` it runs until the screen
//                   has been shown and hidden again (its own button closed it). It fails at once
//                   when the game scene has no object for that screen, so a flow can go on
//                   without a screen that is still to be built.
//   CanBuyCoinSkin  a conditional: the saved coins pay for the next skin sold for coins, and
//                   such a skin is still to be had (when the continue screen has an offer).
//   IsTrue          a conditional: its `value` is true. Bound to a global the game writes, such
//                   as "GiftAvailable", a tree takes a branch only when the game says so; a
//                   global not written yet reads as false.
//   CountDown       sets `value` to `from` when it starts, then lowers it by the frame time on
//                   every tick, never below 0, and keeps running: the clock of a display that
//                   runs until something else ends it (the time the game wrote stays as it was).
#include <string>

#include "engine/DesignerEvent.h"
#include "engine/Object.h"
#include "engine/bt/Task.h"
#include "engine/bt/Variables.h"

namespace game {

class Panel;

class CallOperations : public engine::bt::Action {
public:
    engine::DesignerEvent<> calls;

    engine::bt::TaskStatus OnUpdate() override;
};

class ShowScreen : public engine::bt::Action {
public:
    std::string screen;
    engine::bt::Shared<bool> waitUntilHidden{false};

    void OnStart() override;
    engine::bt::TaskStatus OnUpdate() override;
    void OnReset() override;

private:
    engine::Ref<Panel> _panel;
    bool _seenShown = false;
};

class CanBuyCoinSkin : public engine::bt::Conditional {
public:
    engine::bt::TaskStatus OnUpdate() override;
};

class IsTrue : public engine::bt::Conditional {
public:
    engine::bt::Shared<bool> value{false};

    engine::bt::TaskStatus OnUpdate() override;
    void OnReset() override;
};

class CountDown : public engine::bt::Action {
public:
    engine::bt::Shared<float> from{0.0f};
    engine::bt::Shared<float> value{0.0f};

    void OnStart() override { value.Set(from.Get()); }
    engine::bt::TaskStatus OnUpdate() override;
    void OnReset() override;
};

void RegisterFlowTasks();

}  // namespace game
