#pragma once
// InputManager: turns a finger (or a mouse button) going down on the ice into the tap that throws
// the puck, and two presses of the back key in quick succession into quitting. Only the moment a
// finger touches down counts; holding or lifting does nothing, and a touch over a user-interface
// element is the element's, not a tap. Taps are ignored until something calls CanTap(true).
#include <vector>

#include "core/SceneSingleton.h"
#include "engine/DesignerEvent.h"

namespace game {

class InputManager : public SceneSingleton<InputManager> {
public:
    // Presses of the back key closer together than this form one group.
    static constexpr double BACK_GROUP_GAP = 0.25;

    engine::DesignerEvent<> onTap;
    engine::DesignerEvent<> onExit;

    void CanTap(bool canTap) { _canTap = canTap; }
    bool IsTapAllowed() const { return _canTap; }
    void OnTap();
    // Invokes onExit and asks the program to end.
    void OnExit();

    static void Describe();

protected:
    void Update() override;
    void FixedUpdate() override;

private:
    bool _canTap = false;
    int _groupPresses = 0;
    double _lastPressTime = 0;
};

}  // namespace game
