/*
 * Keeps a toggle and the game manager's quality in step both ways: a flip goes through OnFlipped
 * to the manager, and a change announced by HighQualityChange comes back through Show.
 */
#include "ui/QualityToggle.h"

#include <spdlog/spdlog.h>

#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Selectable.h"

namespace game {

void QualityToggle::Awake() {
    _toggle = GetComponent<engine::ui::Toggle>();
    engine::ui::Toggle* toggle = _toggle.Get();
    if (!toggle) {
        spdlog::warn("QualityToggle on '{}' has no toggle", GetSceneObject().Name());
        return;
    }
    // The listener captures a reference and not `this`, so a flip that comes after the component
    // has gone does nothing.
    engine::Ref<QualityToggle> self(this);
    _flipListener = toggle->onValueChanged.AddListener([self](bool isOn) {
        if (QualityToggle* alive = self.Get()) alive->OnFlipped(isOn);
    });
    GameEvents::HighQualityChange.Subscribe(this, &QualityToggle::Show);
}

// Subscribing alone would leave the toggle as laid out until the next change.
void QualityToggle::Start() { Show(GameManager::CurrentHighQuality()); }

void QualityToggle::OnDestroy() {
    GameEvents::HighQualityChange.Unsubscribe(this, &QualityToggle::Show);
    // The toggle may already be gone by now, hence the check.
    if (engine::ui::Toggle* toggle = _toggle.Get()) toggle->onValueChanged.RemoveListener(_flipListener);
}

// Shown without notifying: showing the quality must not set it again.
void QualityToggle::Show(bool isHigh) {
    if (engine::ui::Toggle* toggle = _toggle.Get()) toggle->SetIsOn(isHigh, false);
}

void QualityToggle::OnFlipped(bool isOn) {
    // No game manager (a screen looked at alone): nothing to set.
    if (!GameManager::IsInstanceCreated()) return;
    GameManager::Instance()->SetHighQualityByPlayer(isOn);
}

void QualityToggle::Describe() { engine::data::ComponentRegistry::Get().Add<QualityToggle>("QualityToggle"); }

}  // namespace game
