#pragma once
// SoundToggle: the sound switch of the settings drawer (on = sound on). It shows the switch from
// its first frame on; flipped by the player, it sets the sound on or off and saves the choice for
// the next start. Switched back on, it clicks once, as feedback (the press's own click came while
// the sound was still off).
//
// Needs a toggle on the same object.
#include "engine/Component.h"
#include "engine/DesignerEvent.h"
#include "engine/Object.h"

namespace engine::ui {
class Toggle;
}

namespace game {

class SoundToggle : public engine::Component {
public:
    static void Describe();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnFlipped(bool isOn);

    engine::Ref<engine::ui::Toggle> _toggle;
    engine::ListenerId _flipListener = 0;
};

}  // namespace game
