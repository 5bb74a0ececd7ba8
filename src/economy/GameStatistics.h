#pragma once
// GameStatistics: the short-lived facts of the level being played that the game logic and the
// emotions need: who holds or last held the puck, who threw it last, how long the spin and the
// flight have lasted, how often the puck bounced since the last throw, whether a key was taken
// or the boss hit meanwhile, and how many times in a row a player caught his own throw.
// Nothing of it is saved. The game logic writes most fields directly at the moments it names.
#include <vector>

#include "core/SceneSingleton.h"
#include "engine/DesignerEvent.h"

namespace game {

class PlayerPlace;

// The current pass, i.e. since the last throw.
struct PlayerPlaceStatistics {
    float beginRotationTime = 0;
    float beginFlightTime = 0;
    float rotationDuration = 0;
    float flightDuration = 0;
    int bounceCount = 0;
    int wasInAlmostGoalZoneCount = 0;

    void Clear();  // both begin times now, durations and counts zero
    void UpdateFlightDuration();
    void UpdateRotationDuration();
};

// One finished pass: the place that threw and the pass's record at the throw.
struct PassInfo {
    engine::Ref<PlayerPlace> passedPlayer;
    PlayerPlaceStatistics stats;
};

class GameStatistics : public SceneSingleton<GameStatistics> {
public:
    float maxFlightDurationForRepeat = 1;  // not read by the game
    PlayerPlaceStatistics playerPlaceStatistics;
    engine::Ref<PlayerPlace> currentPlayerPlace;
    engine::Ref<PlayerPlace> bellowPlayerPlace;
    int repeatCount = 0;
    bool isKeyWasCollected = false;
    bool wasCurrentPlayerChanged = false;
    bool wasBossHit = false;
    bool wasBossHitInLevel = false;
    float lastBossHitTime = 0;
    float beginLevelTime = 0;
    float lastBossShowNoLongHitReaction = 0;
    float lastBossShowBeginLevelReaction = 0;
    bool bossBeginLevelDelayEnd = false;
    std::vector<PassInfo> passInfos;  // newest first

    void OnHitBoss();
    // Level start.
    void Clear();
    // At each throw: the pass goes to the front of passInfos and a new one begins.
    void ThrowDisk();
    void OnCollectKey();
    // After the game logic has set currentPlayerPlace.
    void Grab();
    void AnalyzeOnRepeat();

    static void Describe();

protected:
    void OnConstruct() override;
    void OnDestruct() override;
};

// Turns the saved coin and key changes into designer events for the displays.
class StatisticsEventListener : public SceneSingleton<StatisticsEventListener> {
public:
    engine::DesignerEvent<int> keyChangeEvent;
    engine::DesignerEvent<int> coinChangeEvent;

    void OnKeyChange(int value);
    void OnCoinChange(int value);

    static void Describe();

protected:
    void OnConstruct() override;
    void OnDestruct() override;
};

}  // namespace game
