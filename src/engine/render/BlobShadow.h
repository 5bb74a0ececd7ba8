#pragma once
// BlobShadow: a soft round shadow on the ice under a figure or the puck. Cheaper and calmer than
// real shadows on a phone, and it tells the eye where a flying thing is.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class BlobShadow : public Component {
public:
    float radius = 0.5f;
    float opacity = 0.35f;
    // World height of the ground the shadow lies on (the top of the ice), whatever the height of
    // the object: a jumping figure's or a bouncing puck's shadow stays on the ice.
    float groundHeight = 0.11f;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
