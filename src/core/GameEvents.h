#pragma once
// GameEvents: the static event bus through which the subsystems talk. A producer raises an
// event; every subscriber is called in subscription order on the main thread. Managers
// subscribe when they are constructed and unsubscribe when they are destroyed.
#include "core/EventList.h"
#include "core/GameStates.h"
#include "engine/Math.h"
#include "engine/SessionState.h"

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace game {

class GameEvents {
public:
    static inline EventList<bool> HighQualityChange;
    static inline EventList<> StartEvent;
    static inline EventList<> FirstLoadEnd;
    static inline EventList<LevelType> LevelReady;
    static inline EventList<> FirstThrow;
    static inline EventList<LevelEndType> LevelEnd;
    static inline EventList<int> LevelEndProgress;
    static inline EventList<GameState> GameStateChange;
    static inline EventList<int> DiskThrow;
    static inline EventList<> DiskFlightIsTooLong;
    static inline EventList<> DiskGrabbed;
    static inline EventList<DiskState> DiskStateChange;
    static inline EventList<engine::Collider*> DiskTrigger;
    static inline EventList<const engine::Collision&> DiskCollision;
    static inline EventList<> DiskInGate;
    static inline EventList<const engine::Bounds&> NextBounds;
    static inline EventList<> LoadEnd;
    static inline EventList<> BonusLevelLoaded;
    static inline EventList<> TimerStarted;
    static inline EventList<> TimerStopped;
    static inline EventList<> EnableSkipLevel;
    static inline EventList<> HitBoss;
    static inline EventList<> BossIsDead;
    static inline EventList<int> KeyChange;
    static inline EventList<int> CoinChange;

    static void OnHighQualityChange(bool isHigh) { HighQualityChange.Raise(isHigh); }
    static void OnStart() { StartEvent.Raise(); }
    static void OnFirstLoadEnd() { FirstLoadEnd.Raise(); }
    static void OnLevelReady(LevelType type) { LevelReady.Raise(type); }
    static void OnFirstThrow() { FirstThrow.Raise(); }
    static void OnLevelEnd(LevelEndType type) { LevelEnd.Raise(type); }
    static void OnLevelEndProgress(int value) { LevelEndProgress.Raise(value); }
    static void OnGameStateChange(GameState state) { GameStateChange.Raise(state); }
    static void OnDiskThrow(int value) { DiskThrow.Raise(value); }
    static void OnDiskFlightIsTooLong() { DiskFlightIsTooLong.Raise(); }
    static void OnDiskGrabbed() { DiskGrabbed.Raise(); }
    static void OnDiskStateChange(DiskState state) { DiskStateChange.Raise(state); }
    static void OnDiskTrigger(engine::Collider* other) { DiskTrigger.Raise(other); }
    static void OnDiskCollision(const engine::Collision& other) { DiskCollision.Raise(other); }
    static void OnDiskInGate() { DiskInGate.Raise(); }
    static void OnNextBounds(const engine::Bounds& bounds) { NextBounds.Raise(bounds); }
    static void OnLoadEnd() { LoadEnd.Raise(); }
    static void OnBonusLevelLoaded() { BonusLevelLoaded.Raise(); }
    static void OnTimerStarted() { TimerStarted.Raise(); }
    static void OnTimerStopped() { TimerStopped.Raise(); }
    static void OnEnableSkipLevel() { EnableSkipLevel.Raise(); }
    static void OnHitBoss() { HitBoss.Raise(); }
    static void OnBossIsDead() { BossIsDead.Raise(); }
    static void OnKeyChange(int value) { KeyChange.Raise(value); }
    static void OnCoinChange(int value) { CoinChange.Raise(value); }

    // Empties every list. The game never does this; sessions and test fixtures do, between them.
    static void ClearAllListeners();
    // Between sessions, after the world: the components still listening unsubscribe as they go.
    static inline const engine::SessionState::Member _sessionLists{
        "GameEvents", engine::SessionState::Stage::Game, [] { ClearAllListeners(); }};
};

}  // namespace game
