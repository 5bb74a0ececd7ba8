/*
 * Tracks the pass in progress and the passes before it, driven by calls from the game logic and by
 * the HitBoss event. ThrowDisk files the running record, starts a new one and remembers the
 * thrower in bellowPlayerPlace; Grab then compares that thrower with currentPlayerPlace to tell a
 * catch by another player from a player's own. StatisticsEventListener works apart from this and
 * passes key and coin changes on to designer events.
 */
#include "economy/GameStatistics.h"

#include "actors/PlayerPlace.h"
#include "core/GameEvents.h"
#include "engine/Time.h"
#include "engine/data/ComponentRegistry.h"

namespace game {

using engine::Time;

void PlayerPlaceStatistics::Clear() {
    beginRotationTime = beginFlightTime = Time::Now();
    rotationDuration = flightDuration = 0;
    bounceCount = wasInAlmostGoalZoneCount = 0;
}

// The durations are snapshots: they keep their value until the next update and do not run on by
// themselves.
void PlayerPlaceStatistics::UpdateFlightDuration() { flightDuration = Time::Now() - beginFlightTime; }
void PlayerPlaceStatistics::UpdateRotationDuration() { rotationDuration = Time::Now() - beginRotationTime; }

void GameStatistics::OnConstruct() { GameEvents::HitBoss.Subscribe(this, &GameStatistics::OnHitBoss); }

// Unsubscribed when the manager goes, so the bus never keeps a handler of a destroyed manager.
void GameStatistics::OnDestruct() { GameEvents::HitBoss.Unsubscribe(this, &GameStatistics::OnHitBoss); }

void GameStatistics::OnHitBoss() {
    // The two flags live for different spans: wasBossHit is dropped at the next throw,
    // wasBossHitInLevel at the next Clear.
    wasBossHit = wasBossHitInLevel = true;
    lastBossHitTime = lastBossShowNoLongHitReaction = Time::Now();
}

void GameStatistics::Clear() {
    playerPlaceStatistics.Clear();
    currentPlayerPlace.Reset();
    bellowPlayerPlace.Reset();
    passInfos.clear();
    repeatCount = 0;
    wasBossHitInLevel = false;
    lastBossHitTime = 0;
    beginLevelTime = lastBossShowBeginLevelReaction = Time::Now();
    bossBeginLevelDelayEnd = false;
}

void GameStatistics::ThrowDisk() {
    // Must come before the Clear below, which would otherwise wipe the record being stored.
    // Inserting at the front keeps the newest pass at index 0.
    passInfos.insert(passInfos.begin(), PassInfo{currentPlayerPlace, playerPlaceStatistics});
    playerPlaceStatistics.Clear();
    isKeyWasCollected = false;
    // Reset per throw, so the next grab sees only a hit made during this flight.
    wasBossHit = false;
    bellowPlayerPlace = currentPlayerPlace;
}

void GameStatistics::OnCollectKey() { isKeyWasCollected = true; }

void GameStatistics::Grab() {
    wasCurrentPlayerChanged = currentPlayerPlace != bellowPlayerPlace;
    AnalyzeOnRepeat();
}

void GameStatistics::AnalyzeOnRepeat() {
    // Three catches in a row by the thrower, with no boss hit, take the count from 0 to 3; a catch
    // by another player or a boss hit puts it back to 0. Grab already calls this, so calling it
    // again for the same catch would count it twice.
    if (currentPlayerPlace != bellowPlayerPlace || wasBossHit)
        repeatCount = 0;
    else
        repeatCount += 1;
}

void GameStatistics::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<GameStatistics>("GameStatistics");
    DescribeSingleton(b);
    b.Field("maxFlightDurationForRepeat", &GameStatistics::maxFlightDurationForRepeat);
}

void StatisticsEventListener::OnConstruct() {
    GameEvents::KeyChange.Subscribe(this, &StatisticsEventListener::OnKeyChange);
    GameEvents::CoinChange.Subscribe(this, &StatisticsEventListener::OnCoinChange);
}

void StatisticsEventListener::OnDestruct() {
    GameEvents::KeyChange.Unsubscribe(this, &StatisticsEventListener::OnKeyChange);
    GameEvents::CoinChange.Unsubscribe(this, &StatisticsEventListener::OnCoinChange);
}

void StatisticsEventListener::OnKeyChange(int value) { keyChangeEvent.Invoke(value); }
void StatisticsEventListener::OnCoinChange(int value) { coinChangeEvent.Invoke(value); }

void StatisticsEventListener::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<StatisticsEventListener>("StatisticsEventListener");
    DescribeSingleton(b);
    b.Field("keyChangeEvent", &StatisticsEventListener::keyChangeEvent)
        .Field("coinChangeEvent", &StatisticsEventListener::coinChangeEvent);
}

}  // namespace game
