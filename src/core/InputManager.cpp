#include "core/InputManager.h"

#include "engine/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/Input.h"

namespace game {

void InputManager::Update() {
    if (engine::Input::TouchCount() == 0) return;
    const engine::Touch& touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began && !engine::Input::IsPointerOverUi(touch.position) && _canTap) OnTap();
}

// The back key is watched on the physics clock: a group of presses ends 250 ms after its last
// press, and a group of two or more quits then. One press alone does nothing.
void InputManager::FixedUpdate() {
    double now = engine::Time::FixedTime();
    for (double t : engine::Input::TakeBackKeyPresses()) {
        if (_groupPresses > 0 && t - _lastPressTime >= BACK_GROUP_GAP) _groupPresses = 0;
        _groupPresses += 1;
        _lastPressTime = t;
    }
    if (_groupPresses > 0 && now - _lastPressTime >= BACK_GROUP_GAP - 1e-9) {
        bool quit = _groupPresses >= 2;
        _groupPresses = 0;
        if (quit) OnExit();
    }
}

void InputManager::OnTap() { onTap.Invoke(); }

void InputManager::OnExit() {
    onExit.Invoke();
    engine::Application::Quit();
}

void InputManager::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<InputManager>("InputManager");
    DescribeSingleton(b);
    b.Field("onTap", &InputManager::onTap)
        .Field("onExit", &InputManager::onExit)
        .Operation("CanTap", &InputManager::CanTap)
        .Operation("OnTap", &InputManager::OnTap)
        .Operation("OnExit", &InputManager::OnExit);
}

}  // namespace game
