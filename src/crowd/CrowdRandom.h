#pragma once
// The crowd's own random numbers. The crowd only decorates the stands: its draws (a viewer's
// bounce, its colour, the next colour scheme) come from a stream of their own, so that filling
// the stands never moves the numbers the play draws next. Reset with every session.
#include "engine/Random.h"

namespace game {

engine::RandomStream& CrowdRandom();

}  // namespace game
