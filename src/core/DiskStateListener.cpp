/*
 * Carries puck states from the static bus into events bound in the scene: Awake subscribes, and
 * each raised state passes through OnDiskStateChange until OnDestroy.
 */
#include "core/DiskStateListener.h"

#include "core/GameEvents.h"

namespace game {

void DiskStateListener::Awake() {
    GameEvents::DiskStateChange.Subscribe(this, &DiskStateListener::OnDiskStateChange);
}

void DiskStateListener::OnDestroy() {
    // The entry is found by subscriber and member pointer, so both must match those given in
    // Awake.
    GameEvents::DiskStateChange.Unsubscribe(this, &DiskStateListener::OnDiskStateChange);
}

void DiskStateListener::OnDiskStateChange(DiskState state) {
    onDiskStateChange.Invoke(state);
    switch (state) {
        case DiskState::Halted:
            onHalted.Invoke();
            break;
        case DiskState::Begin:
            onBegin.Invoke();
            break;
        case DiskState::Flight:
            onFlight.Invoke();
            break;
        case DiskState::Rotation:
            onRotation.Invoke();
            break;
        case DiskState::SlowDown:
            onSlowDown.Invoke();
            break;
    }
}

}  // namespace game
