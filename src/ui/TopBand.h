#pragma once
// TopBand: the strip across the top of the play screen that holds the counters and buttons of
// play (coins, throws left, keys, settings, store). It spans the top TOP_BAND_SHARE of the
// screen's height below the device's safe area (Camera::SafeAreaTop), so a notch never covers a
// counter, and the camera frames the rink below it, so no counter covers the gates or the
// boss's bar. The band's rectangle is set from the screen on creation and every frame (a
// rotated or resized screen, a changed inset); what lies inside it is placed against it.
#include "engine/Component.h"

namespace game {

class TopBand : public engine::Component {
public:
    // Anchors the band's rectangle to the top of its canvas, below the safe area.
    void Place();

    static void Describe();

protected:
    void Awake() override { Place(); }
    void Update() override { Place(); }
};

}  // namespace game
