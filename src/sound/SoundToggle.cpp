/*
 * Ties the toggle on the same object to the game's sound state in both directions. Awake finds the
 * toggle and listens for flips, Start copies the current state onto it, and each later flip goes
 * to GameSound.
 */
#include "sound/SoundToggle.h"

#include <spdlog/spdlog.h>

#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Selectable.h"
#include "sound/GameSound.h"

namespace game {

void SoundToggle::Awake() {
    _toggle = GetComponent<engine::ui::Toggle>();
    engine::ui::Toggle* toggle = _toggle.Get();
    if (!toggle) {
        spdlog::warn("SoundToggle on '{}' has no toggle", GetSceneObject().Name());
        return;
    }
    // The listener holds a Ref instead of a bare `this`, so a flip that arrives after this
    // component has gone does nothing.
    engine::Ref<SoundToggle> self(this);
    _flipListener = toggle->onValueChanged.AddListener([self](bool isOn) {
        if (SoundToggle* alive = self.Get()) alive->OnFlipped(isOn);
    });
}

// Shown without notifying: showing the switch must not set it again.
void SoundToggle::Start() {
    if (engine::ui::Toggle* toggle = _toggle.Get()) toggle->SetIsOn(GameSound::IsSoundActive(), false);
}

void SoundToggle::OnDestroy() {
    if (engine::ui::Toggle* toggle = _toggle.Get()) toggle->onValueChanged.RemoveListener(_flipListener);
}

void SoundToggle::OnFlipped(bool isOn) {
    GameSound::SetSoundActiveByPlayer(isOn);
    if (isOn) GameSound::Play(SoundEffect::Click);
}

void SoundToggle::Describe() { engine::data::ComponentRegistry::Get().Add<SoundToggle>("SoundToggle"); }

}  // namespace game
