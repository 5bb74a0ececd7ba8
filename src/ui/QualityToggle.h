#pragma once
// QualityToggle: the graphics-quality switch of the settings (on = high quality). It shows the
// game manager's quality from its first frame on and keeps showing it when the quality changes
// elsewhere; flipped by the player, it sets the quality as the player's choice, which the game
// keeps for the next start.
//
// Needs a toggle on the same object. Subscribes when created, unsubscribes when destroyed.
#include "engine/Component.h"
#include "engine/DesignerEvent.h"

namespace engine::ui {
class Toggle;
}

namespace game {

class QualityToggle : public engine::Component {
public:
    static void Describe();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Show(bool isHigh);
    void OnFlipped(bool isOn);

    engine::Ref<engine::ui::Toggle> _toggle;
    engine::ListenerId _flipListener = 0;
};

}  // namespace game
