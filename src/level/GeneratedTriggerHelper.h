#pragma once
// GeneratedTriggerHelper: makes the mesh collider of generated level geometry a trigger on its
// first frame: convex (a trigger needs one solid outline to tell inside from outside), not
// solid, and enabled.
#include "engine/Component.h"

namespace game {

class GeneratedTriggerHelper : public engine::Component {
public:
    static void Describe();

protected:
    void Start() override;
};

}  // namespace game
