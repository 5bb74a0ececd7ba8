/*
 * Relays the quality switch from the bus to the designer events, and to an IceQuality on the same
 * object through a listener added in code. That listener hangs on the boolean event, so it is
 * invoked before the high or low event.
 */
#include "level/QualityChangerListener.h"

#include "core/GameEvents.h"
#include "engine/data/ComponentRegistry.h"
#include "level/IceQuality.h"

namespace game {

void QualityChangerListener::Awake() {
    GameEvents::HighQualityChange.Subscribe(this, &QualityChangerListener::OnHighQualityChange);
    if (auto* ice = GetComponent<IceQuality>()) {
        // The listener keeps a Ref and resolves it on each call, so an IceQuality that is
        // destroyed first is skipped rather than reached through a dangling pointer.
        engine::Ref<IceQuality> target(ice);
        onHighQualityChange.AddListener([target](bool isHigh) {
            if (IceQuality* alive = target.Get()) alive->SetMaterialByQuality(isHigh);
        });
    }
}

void QualityChangerListener::OnDestroy() {
    GameEvents::HighQualityChange.Unsubscribe(this, &QualityChangerListener::OnHighQualityChange);
    onHighQualityChange.RemoveAllListeners();
}

void QualityChangerListener::OnHighQualityChange(bool isOn) {
    onHighQualityChange.Invoke(isOn);
    if (isOn)
        onHighQuality.Invoke();
    else
        onLowQuality.Invoke();
}

void QualityChangerListener::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<QualityChangerListener>("QualityChangerListener")
        .Field("onHighQualityChange", &QualityChangerListener::onHighQualityChange)
        .Field("onHighQuality", &QualityChangerListener::onHighQuality)
        .Field("onLowQuality", &QualityChangerListener::onLowQuality);
}

}  // namespace game
