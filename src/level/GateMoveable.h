#pragma once
// GateMoveable: gates that move like any moving obstacle until the puck goes in, and then stop
// where they are for the rest of the stage.
#include "level/MoveObstacle.h"

namespace game {

class GateMoveable : public MoveObstacle {
public:
    static void Describe();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnDiskInGate();
};

}  // namespace game
