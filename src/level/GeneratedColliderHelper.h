#pragma once
// GeneratedColliderHelper: sets up the mesh collider of generated level geometry (a rink
// border made by a tool) on its first frame: the puck's physics material, so the puck slides
// off it without friction and with its full bounce, and the collider enabled.
#include "engine/Component.h"

namespace game {

class GeneratedColliderHelper : public engine::Component {
public:
    static void Describe();

protected:
    void Start() override;
};

}  // namespace game
