/*
 * Holds the single stream behind every crowd draw; the session reset rebuilds it from the same
 * seed, so the sequence starts over.
 */
#include "crowd/CrowdRandom.h"

#include "engine/SessionState.h"

namespace game {

namespace {

constexpr std::uint64_t CROWD_SEED = 0x5eedc0d;
engine::RandomStream g_random(CROWD_SEED);
const engine::SessionState::Member randomState("CrowdRandom", engine::SessionState::Stage::Game,
                                               [] { g_random = engine::RandomStream(CROWD_SEED); });

}  // namespace

engine::RandomStream& CrowdRandom() { return g_random; }

}  // namespace game
