#pragma once
// TowardsCamera: turns a label to the camera after every update. Forward faces the camera;
// Backward faces the way the camera looks, so that text reads the right way round. The camera
// is the main camera at the moment the component is created; without one it does nothing.
#include <cstdint>

#include "engine/Component.h"

namespace game {

enum class ForwardDirection : std::int32_t { Backward = 0, Forward = 1 };

class TowardsCamera : public engine::Component {
public:
    ForwardDirection forwardDirection = ForwardDirection::Backward;

    static void Describe();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::SceneObject> _camera;
};

}  // namespace game
