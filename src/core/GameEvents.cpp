/*
 * Empties the bus by dropping each event's list. The lists are named by hand, so a new event needs
 * its line here, and a raise already under way still finishes on the list it took.
 */
#include "core/GameEvents.h"

namespace game {

void GameEvents::ClearAllListeners() {
    HighQualityChange.Clear();
    StartEvent.Clear();
    FirstLoadEnd.Clear();
    LevelReady.Clear();
    FirstThrow.Clear();
    LevelEnd.Clear();
    LevelEndProgress.Clear();
    GameStateChange.Clear();
    DiskThrow.Clear();
    DiskFlightIsTooLong.Clear();
    DiskGrabbed.Clear();
    DiskStateChange.Clear();
    DiskTrigger.Clear();
    DiskCollision.Clear();
    DiskInGate.Clear();
    NextBounds.Clear();
    LoadEnd.Clear();
    BonusLevelLoaded.Clear();
    TimerStarted.Clear();
    TimerStopped.Clear();
    EnableSkipLevel.Clear();
    HitBoss.Clear();
    BossIsDead.Clear();
    KeyChange.Clear();
    CoinChange.Clear();
}

}  // namespace game
