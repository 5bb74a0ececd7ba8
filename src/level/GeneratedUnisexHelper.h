#pragma once
// GeneratedUnisexHelper: generated level geometry that is either the playing field (it has a
// mesh collider: the puck's physics material, enabled) or the stage's extent (no collider).
//
// The field's IceFieldTag and the extent's LevelBoundsTag must be in the stage's data, not added
// here: the level measures its bounds when it is created, long before any first frame, so a
// tag added then would come too late and the stage would be measured without it. This helper
// only checks, on its first frame, that the tag its kind needs is there, and warns naming the
// object when it is not.
#include "engine/Component.h"

namespace game {

class GeneratedUnisexHelper : public engine::Component {
public:
    // Whether the tag the object's kind needs is there (warned about when it is not).
    bool HasItsTag() const;

    static void Describe();

protected:
    void Start() override;
};

}  // namespace game
