#pragma once
// DiskStateListener: turns the puck's state changes into designer events bound in the scene (the
// trajectory display and the camera follow the puck this way). Subscribes when created,
// unsubscribes when destroyed.
#include "core/GameStates.h"
#include "engine/Component.h"
#include "engine/DesignerEvent.h"

namespace game {

class DiskStateListener : public engine::Component {
public:
    engine::DesignerEvent<DiskState> onDiskStateChange;
    engine::DesignerEvent<> onHalted;
    engine::DesignerEvent<> onBegin;
    engine::DesignerEvent<> onFlight;
    engine::DesignerEvent<> onRotation;
    engine::DesignerEvent<> onSlowDown;

    // onDiskStateChange first, then the event of the new state; values outside the declared
    // states invoke nothing more.
    void OnDiskStateChange(DiskState state);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
