#pragma once
// QualityChangerListener: turns the bus's HighQualityChange into designer events, so that what
// a stage or a screen shows in each quality is wired in its data. An IceQuality on the same
// object is added as a listener of onHighQualityChange when the listener is created.
//
// Subscribes when created and unsubscribes when destroyed, also while its object is inactive in
// between (a stage waiting to be activated switches with the rest).
#include "engine/Component.h"
#include "engine/DesignerEvent.h"

namespace game {

class QualityChangerListener : public engine::Component {
public:
    engine::DesignerEvent<bool> onHighQualityChange;
    engine::DesignerEvent<> onHighQuality;
    engine::DesignerEvent<> onLowQuality;

    // onHighQualityChange with the value, then onHighQuality or onLowQuality.
    void OnHighQualityChange(bool isOn);

    static void Describe();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
