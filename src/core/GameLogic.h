#pragma once
// GameLogic: the rules of one level's play. It owns the game state, the active puck and the
// throw count. The puck slides over the ice; whenever it comes within a player place's grab
// radius that place's player catches it, and it circles the place's orbit centre with a spin
// that grows to a cap while it is drawn in to the player. A tap throws it along the tangent of
// its circle, snapped to one of eight directions, at no less than a floor speed. Contacts count
// bounces; after enough of them the puck heads back to the nearest player. Every few throws the
// puck turns super for one flight.
//
// The level half (GameLogic_Level.cpp): a level starts when its stage is activated and waits
// for the camera; the puck collects coins and keys, may sink in ice holes; coin levels run a
// timer; a dead boss wins a boss level; and every ending brakes the puck, sets the final game
// state, raises the ending kind and the progress points, and saves keys and cups.
//
// A level ends once: an ending begins only while the game state is WaitInput and no other
// ending is under way, so a goal and a boss death in the same step, or a coin timer after a
// lost puck, cannot end it twice.
#include <optional>
#include <string>
#include <vector>

#include "core/GameStates.h"
#include "core/SceneSingleton.h"
#include "engine/Coroutine.h"
#include "engine/DesignerEvent.h"
#include "engine/Math.h"
#include "progression/BossList.h"
#include "util/FloatMinMax.h"

namespace engine {
class Collider;
struct Collision;
class SceneObject;
}  // namespace engine

namespace game {

class Disk;
class Level;
class PlayerPlace;
class IceHole;

class GameLogic : public SceneSingleton<GameLogic> {
public:
    static constexpr const char* _DISK_ROTATE_ID = "kDiskRotateID";
    static constexpr const char* _SLOW_DOWN_DISK_ID = "SlowDownDisk";
    static constexpr const char* ALMOST_GOAL_ZONE_TAG = "AlmostGoalZone";
    static constexpr const char* OUT_OF_SHOTS = "out of shots!";
    static constexpr const char* FELL_UNDER_ICE = "disk fell under the ice!";
    static constexpr const char* AD_REWARDED_SKIP = "ad_rewarded_skip";
    static constexpr int SECTOR_COUNT = 8;  // throw directions of a new component
    static constexpr int TOURNAMENT_BOSSES = 3;

    // Serialized settings.
    engine::DesignerEvent<engine::SceneObject*> collectCoinEvent;
    engine::DesignerEvent<engine::SceneObject*> collectKeyEvent;
    float slowDownDiskBonusDuration = 0.5f;
    float slowDownDiskDuration = 0.3f;
    float speedAfterRotation = 20;
    int maxThrowsToSkip = 8;
    Korvex::FloatMinMax accelerateAngleSpeedRange{180, 180};
    Korvex::FloatMinMax maxAngleSpeedRange{240, 240};
    float moveToSlotDuration = 0.15f;
    int sectorCount = SECTOR_COUNT;  // at least 1 (checked where content loads)
    float diskFreeFlightLimitEndDuration = 3;
    std::string superDiskTemplate = "SuperDisk";
    engine::Ref<PlayerPlace> sourcePlayerPlace;

    // ---- Properties ----
    static GameState GetGameState();
    static void SetGameState(GameState state);
    static DiskState GetDiskState();
    static void SetDiskState(DiskState state);
    static int ThrownCount();
    game::Disk* Disk() const;  // the active puck
    bool IsSuper() const { return _isSuper; }
    void SetIsSuper(bool value);
    const std::vector<engine::Ref<PlayerPlace>>& PlayerPlaceList() const;
    const std::string& LooseDesc() const { return _looseDesc; }
    // Bosses defeated in this tournament, 0 to 3: the saved cup count as the level began, plus
    // the victory that ended it.
    int DefeatedBossIndex() const { return _defeatedBossIndex; }
    const std::vector<std::optional<BossInfo>>& BossList() const { return _bossList; }
    Level* CurrentLevelObject() const { return _levelObject.Get(); }
    bool IsGiftAvailable() const { return _isGiftAvailable; }
    bool IsEnding() const { return _isEnding; }

    // ---- The throw loop ----
    void ThrowDisk();
    void ReturnDiskToLastPlayerPlace();
    // A ghost that has not reached a place within the too-long-flight limit goes back to its
    // last thrower (checked every physics step in flight).
    void ReturnStrayGhost();
    engine::Vec3 CorrectBySector(const engine::Vec3& v) const;
    PlayerPlace* FindNearestPlayer(const engine::Vec3& diskPos) const;

    // ---- The level ----
    void SkipLevel(engine::SceneObject* button);
    void StopGame();
    // Banks the coins collected in this level, once: a later call (or the bonus-end screen's
    // payout, which takes them with the reward) adds nothing.
    void SaveCollectedCoins();
    // The coins collected in this level as handed to a screen that pays them itself; 0 once they
    // have been banked or handed over. From then on the counter stops adding them.
    int TakeCollectedCoins();
    // Collected in this level and not yet banked: what the counter adds to the saved balance.
    int UnbankedCoinCount() const { return _collectedCoinsBanked ? 0 : _collectedCoinCount; }
    void RotatePlayersToCamera();
    // The tournament from the saved state: the defeated count becomes the saved cup count, and
    // the boss list is built again from the saved boss queue when it is empty or the count has
    // changed under it. Run at every level start.
    void FillBossList();
    int GetCollectedCoinCount() const { return _collectedCoinCount; }
    int GetCollectedKeyCount() const { return _collectedKeyCount; }
    int GetRestCoinCount() const { return _coinOnStageCount - _collectedCoinCount; }
    int GetRewardCoinCount() const;

    // Bus handlers.
    void LoadEnd();
    void DiskTriggerEnter(engine::Collider* block);
    void DiskCollisionEnter(const engine::Collision& contact);
    void BossIsDead();

    static void Describe();

protected:
    void OnConstruct() override;
    void OnDestruct() override;
    void FixedUpdate() override;

private:
    // Throw loop.
    void CheckOnGrabAnyDisk();
    void HandleGrab();
    void BeginRotateHockeyPlayer();
    void RotateHockeyPlayer();
    void HandleRelease();
    void BeginFlight();
    void TryApplySuperModeForDisk();
    void ExchangeDiskProperty(game::Disk* oldDisk, game::Disk* newDisk);
    void CheckDiskFreeFlightLimitEnd();
    void TryReturnToNearestPlayer();
    void ReturnToNearestPlayer();
    void CollectStatistics();
    void CheckOnThrowCountOver();

    // Level.
    void StartGame();
    engine::Coroutine CheckCameraInBounds();
    void SetupPlayerTimeForAll();
    void HideCoin(engine::SceneObject* object);
    void HideKey(engine::SceneObject* object);
    void HideDiskUnderHole(IceHole& hole);
    void UnderHole();
    void ThrowCountOver();
    void CheckOnWinForCoins();
    void StopCoinsLevel();
    // Starts an ending when none is under way and the level is being played; false otherwise.
    bool BeginEnding();
    void SlowDownDisk(LevelType levelType, bool isWinAfter);
    void Win(LevelType levelType);
    void Loose(LevelType levelType);
    void SetGameOver(LevelType levelType, GameState value);
    void StopDiskRotation();
    void BeginPlayerWinAnimation();
    void BeginPlayerFallAnimation();
    void SaveCollectedKeys();
    void PlayGoalText();

    engine::Vec3 Velocity(const game::Disk* disk) const;
    void SetVelocity(game::Disk* disk, const engine::Vec3& v);
    engine::Vec3 SlotPosition(const PlayerPlace& place) const;

    engine::Ref<PlayerPlace> _lastPlayerPlace;
    std::string _looseDesc;
    bool _isSuper = false;
    bool _isDiskFreeFlightLimitEnd = false;
    bool _rotateDirection = false;
    engine::Ref<Level> _levelObject;
    GameState _gameState = GameState::Halted;
    bool _wasCollision = false;
    int _collectedCoinCount = 0;
    bool _collectedCoinsBanked = false;
    int _collectedKeyCount = 0;
    bool _isFirstThrow = false;
    float _firstThrownDiskTime = 0;
    int _coinOnStageCount = 0;
    int _thrownCount = 0;
    bool _isGiftAvailable = false;
    bool _isCoinsLevelStarted = false;
    bool _isCoinsLevelStopped = false;
    bool _isSkipLevelEnabled = false;
    int _defeatedBossIndex = 0;
    std::vector<std::optional<BossInfo>> _bossList;
    engine::Ref<game::Disk> _diskObject;
    engine::Ref<game::Disk> _superDiskObject;
    bool _isEnding = false;
    bool _isDiskUnderHole = false;  // from a hole's swallow until the puck comes back
    double _ghostSince = -1;         // when the puck turned ghost in this flight; -1: it has not
    engine::CoroutineHandle _cameraWait;
};

}  // namespace game
