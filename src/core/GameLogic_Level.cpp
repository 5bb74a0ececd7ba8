// GameLogic, the level: start, camera arrival, pickups, ice holes, coin levels, endings.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "actors/CameraMovement.h"
#include "actors/Disk.h"
#include "actors/DiskPrediction.h"
#include "actors/GoalTextEffect.h"
#include "actors/IceHole.h"
#include "actors/LookAtObject.h"
#include "actors/Player.h"
#include "actors/PlayerPlace.h"
#include "core/GameEvents.h"
#include "core/GameLogic.h"
#include "economy/GameStatistics.h"
#include "economy/Payouts.h"
#include "economy/StatisticsManager.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/data/Assets.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tween.h"
#include "glue/GlobalVariables.h"
#include "level/Level.h"
#include "progression/AddressableManager.h"
#include "progression/GameConfig.h"
#include "progression/LevelManager.h"
#include "sdk/VelorApp.h"

namespace game {

using engine::Time;
using engine::Vec3;

// ---- Creation -------------------------------------------------------------------------------

void GameLogic::OnConstruct() {
    // The super puck is created once and kept across scene loads, parked high above the ice and
    // inactive until a throw needs it. If the template has no Disk component the reference stays
    // empty, and the later uses here test for that.
    if (engine::SceneObject* super = engine::Assets::Get().Instantiate(superDiskTemplate)) {
        engine::World::Get().DontDestroyOnLoad(super);
        super->GetNode().SetPositionAndRotation({0, 1000, 0}, engine::QUAT_IDENTITY);
        super->SetActive(false);
        _superDiskObject = super->GetComponent<game::Disk>();
        if (game::Disk* d = _superDiskObject.Get()) d->SetMode(ModeType::Super);
    } else {
        spdlog::error("the super puck template '{}' is missing; throws are never super", superDiskTemplate);
    }
    // These four subscriptions are matched one for one in OnDestruct. The bus knows an entry by
    // this object and the member pointer, so a handler changed here must be changed there too.
    GameEvents::LoadEnd.Subscribe(this, &GameLogic::LoadEnd);
    GameEvents::DiskTrigger.Subscribe(this, &GameLogic::DiskTriggerEnter);
    GameEvents::DiskCollision.Subscribe(this, &GameLogic::DiskCollisionEnter);
    GameEvents::BossIsDead.Subscribe(this, &GameLogic::BossIsDead);
    // The saved cup count is the tournament's progress; the count in memory starts from it.
    _defeatedBossIndex = std::clamp(StatisticsManager::CupCount(), 0, TOURNAMENT_BOSSES);
    // The trajectory strip starts at the place that holds the puck.
    DiskPrediction::SetHolderSource([this] { return sourcePlayerPlace.Get(); }, this);
}

void GameLogic::OnDestruct() {
    // The super puck is the logic's own (it outlives scene loads): it goes with the logic.
    if (game::Disk* super = _superDiskObject.Get()) engine::Destroy(&super->GetSceneObject());
    // The reference is emptied right after the destroy request, so nothing reached later in the
    // teardown can use the puck through it.
    _superDiskObject.Reset();
    GameEvents::LoadEnd.Unsubscribe(this, &GameLogic::LoadEnd);
    GameEvents::DiskTrigger.Unsubscribe(this, &GameLogic::DiskTriggerEnter);
    GameEvents::DiskCollision.Unsubscribe(this, &GameLogic::DiskCollisionEnter);
    GameEvents::BossIsDead.Unsubscribe(this, &GameLogic::BossIsDead);
}

// ---- Level start ----------------------------------------------------------------------------

void GameLogic::LoadEnd() {
    // The level reference is taken first because everything below reads it. With no current level
    // the handler returns and the previous play state stays as it was.
    _levelObject = LevelManager::CurrentLevel();
    Level* level = _levelObject.Get();
    if (!level) return;
    if (level->levelType == LevelType::Coins) {
        // The duration is published before the event, so a listener to the bonus load can already
        // read TimerValue. The flag set afterwards makes CheckOnWinForCoins announce the timer
        // start once, after the first throw.
        GlobalVariables::Set("TimerValue", level->bonusDuration);
        GameEvents::OnBonusLevelLoaded();
        _isCoinsLevelStarted = true;
    }
    StartGame();
    // A stage activated while the last one still waited for the camera replaces that wait.
    StopCoroutine(_cameraWait);
    // Play is not open yet: the game state becomes WaitInput only when this wait ends, and until
    // then BeginEnding refuses and DiskTriggerEnter ignores contacts.
    _cameraWait = StartCoroutine(CheckCameraInBounds());
    SetupPlayerTimeForAll();
}

// Resets everything that belongs to a single level. It tolerates a missing level or puck: the coin
// total is then 0, skipping stays disabled and the body setup is passed over.
void GameLogic::StartGame() {
    Level* level = _levelObject.Get();
    _diskObject = level ? level->Disk.Get() : nullptr;
    _isSuper = false;
    if (game::Disk* super = _superDiskObject.Get()) super->GetSceneObject().SetActive(false);
    GameStatistics::Instance()->Clear();
    // Three saved cups mean the last tournament was completed. The reset has to come before
    // FillBossList at the end of this method: that call then reads 0 against a remembered 3 and
    // builds a new list.
    if (StatisticsManager::CupCount() == 3) {
        StatisticsManager::SetCupCount(0);  // a new tournament begins
        StatisticsManager::Save();
    }
    _collectedCoinCount = 0;
    _collectedCoinsBanked = false;
    _collectedKeyCount = 0;
    _isCoinsLevelStopped = false;
    _isFirstThrow = true;
    _coinOnStageCount = level ? level->CoinCount : 0;
    _thrownCount = 0;
    _isGiftAvailable = false;
    _isSkipLevelEnabled = level && level->levelType != LevelType::Coins;
    _isEnding = false;
    _isDiskUnderHole = false;
    _ghostSince = -1;
    // Nothing of the stage before may reach into this one: not its too-long flight, not its
    // last thrower (a return would send the new puck back to a place of the old stage).
    _isDiskFreeFlightLimitEnd = false;
    _lastPlayerPlace.Reset();
    _wasCollision = false;

    SetDiskState(DiskState::Begin);
    // The puck may slide in x and z and spin about the vertical axis, but it can neither leave the
    // ice plane nor tip over.
    if (game::Disk* d = Disk())
        if (auto* body = d->rigidBody.Get())
            body->SetConstraints(engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotationX |
                                 engine::RigidbodyConstraints::FreezeRotationZ);
    sourcePlayerPlace.Reset();
    SetDiskState(DiskState::Flight);
    FillBossList();
}

engine::Coroutine GameLogic::CheckCameraInBounds() {
    // The coroutine keeps its own reference to the stage it was started for. If that stage is
    // destroyed during the wait, the loop ends and the level is never announced as ready.
    engine::Ref<Level> level = _levelObject;
    while (level) {
        // The wait lasts while the stage's near edge lies further ahead than the visible distance.
        // If that distance were 30 and the edge at z 100, play would open once the camera reached
        // z 70. With no main camera the edge itself stands in for the camera position.
        float zmin = level->levelBounds.Min().z;
        engine::Camera* camera = engine::Camera::Main();
        float cameraZ = camera ? camera->GetNode().Position().z : zmin;
        if (!(zmin > cameraZ + CameraMovement::VisibleCameraDistance)) break;
        co_await engine::WaitForSeconds{0.01f};
    }
    if (!level) co_return;
    if (LevelManager::IsInstanceCreated()) LevelManager::Instance()->UnloadBellowStages();
    // Listeners to LevelReady run before the state turns to WaitInput, so whatever they prepare is
    // in place before pickups and endings can count.
    GameEvents::OnLevelReady(level->levelType);
    SetGameState(GameState::WaitInput);
}

// All three clocks of every player start from the same moment, so no player enters the level with
// idle time carried over from before.
void GameLogic::SetupPlayerTimeForAll() {
    float now = Time::Now();
    for (const auto& ref : PlayerPlaceList())
        if (PlayerPlace* place = ref.Get())
            if (Player* player = place->player.Get())
                player->LastHaveDiskTime = player->BeginInactionEmotionTime = player->BeginBoringEmotionTime = now;
}

void GameLogic::FillBossList() {
    // The defeated count follows the saved cup count: a count that has gone back (a new
    // tournament after the third cup, or one started again for new bosses) begins a new list,
    // and a count that disagrees with the list's (a restart after a boss was skipped, which
    // moves the boss queue on without a cup) takes the saved one, so the board and the cup row
    // never tell two different stories.
    const int cups = std::clamp(StatisticsManager::CupCount(), 0, TOURNAMENT_BOSSES);
    if (_defeatedBossIndex >= TOURNAMENT_BOSSES || _defeatedBossIndex != cups) _bossList.clear();
    // Example: with 2 in memory and 1 saved, the list was cleared above and the count becomes 1.
    // When both agree, a list that is already filled is kept.
    _defeatedBossIndex = cups;
    if (!_bossList.empty()) return;
    // Without both managers the list stays empty, and because it is empty the next level start
    // tries again.
    if (!LevelManager::IsInstanceCreated() || !AddressableManager::IsInstanceCreated()) return;
    const auto& bosses = AddressableManager::Instance()->GetBossList().bossInfoList;
    for (int number : StatisticsManager::BossProgress().levelNumList) {
        const LevelInfo* info = LevelManager::Instance()->FindLevelInfo(LevelType::Boss, number);
        // A queued number with no level info takes no slot. A level that is found but matches no
        // boss record still takes one, as an empty optional, so readers must test each entry.
        if (!info) continue;
        std::optional<BossInfo> record;
        // The match is by substring: the record's scene name has to occur within the level's scene
        // name. The first record that fits wins, so the order of the boss list matters when one
        // name contains another.
        for (const BossInfo& b : bosses)
            if (info->sceneName.find(b.sceneName) != std::string::npos) {
                record = b;
                break;
            }
        _bossList.push_back(record);
    }
}

// ---- What the puck runs into ----------------------------------------------------------------

void GameLogic::DiskTriggerEnter(engine::Collider* block) {
    DiskState state = GetDiskState();
    // Pickups and goals count only while the puck is in flight or circling a player and the level
    // is being played. Once SlowDownDisk has set its state, coins touched while braking are no
    // longer collected.
    if ((state != DiskState::Flight && state != DiskState::Rotation) || _gameState != GameState::WaitInput) return;
    if (!block || !_levelObject || _isDiskUnderHole) return;  // nothing is taken from under the ice
    engine::SceneObject& object = block->GetSceneObject();
    const std::string& tag = object.Tag();
    if (tag == "Target") {
        if (_levelObject->levelType == LevelType::Boss) return;  // the gates do nothing there
        // The ending is claimed before any effect starts, so a second gate contact, or a goal
        // after another ending has begun, shows and raises nothing.
        if (!BeginEnding()) return;
        PlayGoalText();
        BeginPlayerWinAnimation();
        GameEvents::OnDiskInGate();
        SlowDownDisk(_levelObject->levelType, true);
    } else if (tag == "Key") {
        // The object is hidden and counted before the event is invoked, so a bound listener sees
        // the new count but receives an object that is already inactive. Coins follow the same
        // order.
        HideKey(&object);
        collectKeyEvent.Invoke(&object);
        GameStatistics::Instance()->OnCollectKey();
    } else if (tag == "Coin") {
        HideCoin(&object);
        collectCoinEvent.Invoke(&object);
    } else if (tag == ALMOST_GOAL_ZONE_TAG) {
        GameStatistics::Instance()->playerPlaceStatistics.wasInAlmostGoalZoneCount += 1;
    } else if (tag == "IceHole") {
        if (IceHole* hole = object.GetComponent<IceHole>()) {
            // The catch is recorded first because HideDiskUnderHole then asks the hole whether
            // this was its last one.
            hole->IncreaseCatchedPucks();
            HideDiskUnderHole(*hole);
        }
    }
}

void GameLogic::HideCoin(engine::SceneObject* object) {
    object->SetActive(false);
    _collectedCoinCount += 1;
}

void GameLogic::HideKey(engine::SceneObject* object) {
    object->SetActive(false);
    _collectedKeyCount += 1;
}

void GameLogic::HideDiskUnderHole(IceHole& hole) {
    game::Disk* d = Disk();
    if (!d) return;
    // The last puck the hole takes ends the level: no other ending may begin while it sinks.
    bool last = hole.IsEnd();
    // For the last puck, a refused ending leaves the puck untouched. A puck that will come back
    // claims no ending, which is why the flag below is needed to keep it from collecting anything
    // while it is gone.
    if (last && !BeginEnding()) return;
    // A puck under the ice belongs to nobody: a spinning one leaves its player's circle (its spin
    // would otherwise go on swinging it round wherever it comes back, far beyond the boards), and
    // whoever is nearest the hole catches it when it comes back, its last thrower included.
    if (d->GetDiskState() == DiskState::Rotation) {
        StopDiskRotation();
        if (PlayerPlace* holder = sourcePlayerPlace.Get()) holder->SetCanGrab(false);
        SetDiskState(DiskState::Flight);
    }
    sourcePlayerPlace.Reset();
    _isDiskUnderHole = true;
    SetVelocity(d, Vec3(0));
    Vec3 h = hole.GetNode().Position();
    // The hole can disappear with its stage during the sinking, so it is held by reference and a
    // lost hole gives a delay of 0. Its position is copied instead, because the search for the
    // nearest player still needs it.
    engine::Ref<IceHole> holeRef(&hole);
    // The sinking moves the puck and then calls back into the game logic: it ends with either
    // (the puck may outlive the logic, which would otherwise be called after it has gone).
    engine::NodeTweens::Move(d->GetSceneObject(), h + Vec3(0, -3, 0), 0.3f)
        .AlsoLink(*this)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([this, holeRef, last, h] {
            if (last) {
                UnderHole();
                return;
            }
            float delay = holeRef ? holeRef->respawnDelay : 0;
            engine::Tweens::DelayedCall(delay, [this, h] {
                // The flag is cleared even when the level has meanwhile ended or stopped, and only
                // then is the rest skipped.
                _isDiskUnderHole = false;
                if (_gameState != GameState::WaitInput || _isEnding) return;
                PlayerPlace* nearest = FindNearestPlayer(h);
                // Super mode is ended before the active puck is asked for, since leaving it can
                // change which puck that is. The puck placed at the player is then the one that
                // stays in play.
                SetIsSuper(false);
                if (game::Disk* active = Disk()) {
                    SetVelocity(active, Vec3(0));
                    if (nearest) active->Transform().SetPosition(SlotPosition(*nearest));
                }
            }).SetLink(*this);
        });
}

void GameLogic::UnderHole() {
    // The ending was already claimed when the last puck began to sink, and the puck has no speed
    // left to brake, so this goes straight to Loose.
    _looseDesc = FELL_UNDER_ICE;
    if (_levelObject) Loose(_levelObject->levelType);
}

void GameLogic::ThrowCountOver() {
    // The reason is written only after the ending has been claimed, so running out of throws
    // cannot overwrite the text of an ending already under way.
    if (!_levelObject || !BeginEnding()) return;
    _looseDesc = OUT_OF_SHOTS;
    SlowDownDisk(_levelObject->levelType, false);
}

void GameLogic::BossIsDead() {
    // Ends like a goal, but raises no DiskInGate event, since the puck has not entered a gate.
    if (!_levelObject || !BeginEnding()) return;
    PlayGoalText();
    BeginPlayerWinAnimation();
    SlowDownDisk(_levelObject->levelType, true);
}

void GameLogic::PlayGoalText() {
    if (_levelObject)
        if (GoalTextEffect* effect = _levelObject->goalEffect.Get()) effect->PlayGoalEffect();
}

// ---- Coin levels ----------------------------------------------------------------------------

void GameLogic::CheckOnWinForCoins() {
    // Nothing is judged before the first throw, so looking at the stage costs the player no time.
    if (_isFirstThrow || !_levelObject) return;
    if (_isCoinsLevelStarted) {
        _isCoinsLevelStarted = false;
        GameEvents::OnTimerStarted();
    }
    // Equality is the whole test, so a stage without coins counts as fully collected: 0 equals 0.
    bool all = _coinOnStageCount == _collectedCoinCount;
    bool end = false;
    switch (_levelObject->winCondition) {
        case WinConditionType::CollectCoins: end = all; break;
        case WinConditionType::TimeOut:
            // The time runs from the first throw and the limit itself still belongs to play: with
            // a duration of 30 and a first throw at 100, the level ends at the first check after
            // 130.
            end = all || Time::Now() - _firstThrownDiskTime > _levelObject->bonusDuration;
            break;
        default: throw std::out_of_range("WinConditionType");
    }
    if (end) StopCoinsLevel();
}

void GameLogic::StopCoinsLevel() {
    if (_isCoinsLevelStopped || !_levelObject) return;
    // The stopped flag is set only once the ending is granted, so a refused attempt can be
    // repeated by a later check.
    if (!BeginEnding()) return;
    _isCoinsLevelStopped = true;
    GameEvents::OnTimerStopped();
    StopDiskRotation();
    // A coin level stopped here goes on to Win even when the time ran out with coins left.
    SlowDownDisk(_levelObject->levelType, true);
    int coins = _levelObject->CoinCount;
    // The percentage is above 0 as soon as one coin is taken, for example 1 of 20 gives 5. Players
    // celebrate for any coin and stay calm for none.
    if (coins > 0 && static_cast<float>(_collectedCoinCount) * 100.0f / static_cast<float>(coins) > 0)
        BeginPlayerWinAnimation();
}

// ---- Endings --------------------------------------------------------------------------------

bool GameLogic::BeginEnding() {
    // The single gate to every ending. The flag stays set until StartGame clears it, so a caller
    // that receives true has to carry its ending through to Win or Loose.
    if (_gameState != GameState::WaitInput || _isEnding) return false;
    _isEnding = true;
    return true;
}

void GameLogic::SlowDownDisk(LevelType levelType, bool isWinAfter) {
    SetDiskState(DiskState::SlowDown);
    game::Disk* d = Disk();
    // The starting speed is captured once, while the direction is read again at every step. A puck
    // that bounces while braking keeps its new direction, and its speed still follows the curve:
    // from 20, a factor of 0.25 leaves 5.
    float m0 = engine::Magnitude(Velocity(d));
    float duration = levelType == LevelType::Coins ? slowDownDiskBonusDuration : slowDownDiskDuration;
    // The tween runs on the fixed clock because it writes a physics velocity. The result is
    // decided only in its completion, and the link to this object means neither callback runs
    // after the logic is gone.
    engine::Tweens::FromTo(
        [this, m0](float k) {
            if (game::Disk* active = Disk()) SetVelocity(active, engine::Normalize(Velocity(active)) * m0 * k);
        },
        1.0f, 0.0f, duration)
        .SetEase(engine::Ease::OutSine)
        .SetUpdate(engine::UpdateClock::Fixed)
        .SetId(_SLOW_DOWN_DISK_ID)
        .SetLink(*this)
        .OnComplete([this, levelType, isWinAfter] {
            if (game::Disk* active = Disk()) SetVelocity(active, Vec3(0));
            if (isWinAfter)
                Win(levelType);
            else
                Loose(levelType);
            SetDiskState(DiskState::Halted);
        });
}

void GameLogic::Win(LevelType levelType) {
    SetGameOver(levelType, GameState::WinLevel);
    if (game::Disk* d = Disk()) SetVelocity(d, Vec3(0));
}

void GameLogic::Loose(LevelType levelType) {
    SetGameOver(levelType, GameState::Loose);
    if (game::Disk* d = Disk()) SetVelocity(d, Vec3(0));
    BeginPlayerFallAnimation();
}

// The common end of Win and Loose. The puck and game states are set before any reward is worked
// out, so listeners to the events below already find play closed.
void GameLogic::SetGameOver(LevelType levelType, GameState value) {
    SetDiskState(DiskState::Halted);
    SetGameState(value);
    if (value != GameState::Halted && value != GameState::WaitInput) {
        const VelorGameConfig& config = GameConfig();
        LevelEndType kind;
        // A loss is tested before the level type, so a lost boss level earns no cup and a lost
        // normal level gives no progress and saves no keys.
        if (value == GameState::Loose) {
            kind = LevelEndType::Loose;
        } else if (levelType == LevelType::Boss) {
            int cups = StatisticsManager::CupCount();
            // The count in memory and the saved cups rise together. FillBossList compares the two
            // at the next level start, and raising only one would make it throw the boss list
            // away.
            _defeatedBossIndex += 1;
            StatisticsManager::SetCupCount(cups + 1);
            StatisticsManager::Save();
            Payouts::RecordCup();
            GameEvents::OnLevelEndProgress(0);
            kind = LevelEndType::Boss;
        } else if (levelType == LevelType::Coins) {
            GameEvents::OnLevelEndProgress(config.progress_mid);
            kind = LevelEndType::Coins;
        } else {
            // Fewer throws earn more: up to 3 give the high value, 4 to 6 the middle one, 7 or
            // more the low one.
            int points = _thrownCount <= 3 ? config.progress_high : _thrownCount <= 6 ? config.progress_mid : config.progress_low;
            GameEvents::OnLevelEndProgress(points);
            int completed = StatisticsManager::CompletedSimpleLevelCount();
            int every = config.gift_per_level;
            // With a gift every 4 levels, 8 completed leave 0 and bring a gift, while 9 leave 1
            // and do not. A setting of 0 avoids the division and uses the completed count itself,
            // so only a count of 0 would bring one.
            int remainder = every == 0 ? completed : completed % every;
            _isGiftAvailable = remainder == 0;
            GlobalVariables::Set("GiftAvailable", _isGiftAvailable);
            SaveCollectedKeys();
            kind = LevelEndType::Default;
        }
        // Raised last, so that a listener opening an end screen reads the final cups, keys, gift
        // flag and progress.
        GameEvents::OnLevelEnd(kind);
    }
    StopDiskRotation();
}

void GameLogic::StopDiskRotation() {
    if (game::Disk* d = Disk()) d->DisableEffects();
    // The spin is found by its id, so this works without a handle and whether or not a spin is
    // running. It leaves the puck state and velocity to the caller.
    engine::Tweens::Kill(_DISK_ROTATE_ID);
}

void GameLogic::BeginPlayerWinAnimation() {
    for (const auto& ref : PlayerPlaceList())
        if (PlayerPlace* place = ref.Get())
            if (Player* player = place->player.Get()) player->PlayWinAnimation();
}

void GameLogic::BeginPlayerFallAnimation() {
    for (const auto& ref : PlayerPlaceList())
        if (PlayerPlace* place = ref.Get())
            if (Player* player = place->player.Get()) player->PlayFallAnimation();
}

void GameLogic::SaveCollectedKeys() {
    StatisticsManager::SetKeysCount(StatisticsManager::KeysCount() + _collectedKeyCount);
    StatisticsManager::Save();
    // Emptying the counter keeps a second save from adding the same keys again.
    _collectedKeyCount = 0;
}

// The coins are marked as banked before they are paid, so a repeated call pays 0.
void GameLogic::SaveCollectedCoins() { Payouts::PayCoins(TakeCollectedCoins(), false); }

int GameLogic::TakeCollectedCoins() {
    if (_collectedCoinsBanked) return 0;
    _collectedCoinsBanked = true;
    // The count itself is kept, so the collected and remaining totals can still be shown after the
    // payout. Only the flag stops it from being added to the balance again.
    return _collectedCoinCount;
}

void GameLogic::RotatePlayersToCamera() {
    for (const auto& ref : PlayerPlaceList())
        if (PlayerPlace* place = ref.Get())
            if (Player* player = place->player.Get())
                if (auto* look = player->GetSceneObject().GetComponentInChildren<LookAtObject>(true)) {
                    // The component is switched off before its node is turned, so that its own
                    // updates do not work against the tween.
                    look->SetEnabled(false);
                    engine::NodeTweens::Rotate(look->GetSceneObject(), engine::QUAT_IDENTITY, 0.3f);
                }
}

// Stops play without an outcome: no LevelEnd is raised here, and with the state at Halted no
// ending can begin.
void GameLogic::StopGame() {
    SetGameState(GameState::Halted);
    SetDiskState(DiskState::Halted);
}

void GameLogic::SkipLevel(engine::SceneObject* button) {
    if (!VelorApp::HasSdk() || !VelorApp::Sdk().IsRewardedAvailable(AD_REWARDED_SKIP)) return;
    // The advert's result arrives later, when the button or this logic may already be gone, so the
    // callback holds references to both and tests them.
    engine::Ref<engine::SceneObject> buttonRef(button);
    engine::Ref<GameLogic> self(this);
    VelorApp::Sdk().ShowRewarded(AD_REWARDED_SKIP, [self, buttonRef](bool success) {
        GameLogic* logic = self.Get();
        // The ending is asked for last, so a failed advert or a missing level does not claim it.
        // If the level ended by other means during the advert, the button stays and nothing is
        // paid twice.
        if (!success || !logic || !logic->_levelObject || !logic->BeginEnding()) return;
        if (buttonRef) buttonRef->SetActive(false);
        logic->PlayGoalText();
        logic->BeginPlayerWinAnimation();
        GameEvents::OnDiskInGate();
        logic->SlowDownDisk(logic->_levelObject->levelType, true);
    });
}

int GameLogic::GetRewardCoinCount() const {
    if (!_levelObject) return 0;
    float reward = Korvex::FloatMinMax::Lerp(_levelObject->rewardRange, _levelObject->thrownCountRange,
                                             static_cast<float>(_thrownCount));
    // Cut towards zero; a reward beyond what an int holds (or not a number) is not cast as it is.
    if (std::isnan(reward)) return 0;
    // Floats of this size are 128 apart, so the next one up is 2^31 itself, which an int cannot
    // hold. A reward of 12.9 becomes 12, and one of 3000000000 becomes 2147483520.
    constexpr float LIMIT = 2147483520.0f;  // the largest float below 2^31
    return static_cast<int>(std::clamp(reward, -LIMIT, LIMIT));
}

void GameLogic::Describe() {
    // The field and operation names are what scene data refers to, so they must stay stable even
    // if the members are renamed. sourcePlayerPlace is not registered: it is filled during play
    // and emptied at each level start.
    auto b = engine::data::ComponentRegistry::Get().Add<GameLogic>("GameLogic");
    DescribeSingleton(b);
    b.Field("collectCoinEvent", &GameLogic::collectCoinEvent)
        .Field("collectKeyEvent", &GameLogic::collectKeyEvent)
        .Field("slowDownDiskBonusDuration", &GameLogic::slowDownDiskBonusDuration)
        .Field("slowDownDiskDuration", &GameLogic::slowDownDiskDuration)
        .Field("speedAfterRotation", &GameLogic::speedAfterRotation)
        .Field("maxThrowsToSkip", &GameLogic::maxThrowsToSkip)
        .Field("accelerateAngleSpeedRange", &GameLogic::accelerateAngleSpeedRange)
        .Field("maxAngleSpeedRange", &GameLogic::maxAngleSpeedRange)
        .Field("moveToSlotDuration", &GameLogic::moveToSlotDuration)
        .Field("sectorCount", &GameLogic::sectorCount)
        .Field("diskFreeFlightLimitEndDuration", &GameLogic::diskFreeFlightLimitEndDuration)
        .Field("superDiskTemplate", &GameLogic::superDiskTemplate)
        .Check([](GameLogic& logic, engine::data::FieldChecker& check) {
            // The circle is cut into this many throw directions.
            check.AtLeast("sectorCount", logic.sectorCount, 1, SECTOR_COUNT);
        })
        .Operation("ThrowDisk", &GameLogic::ThrowDisk)
        .Operation("ReturnDiskToLastPlayerPlace", &GameLogic::ReturnDiskToLastPlayerPlace)
        .Operation("StopGame", &GameLogic::StopGame)
        .Operation("SaveCollectedCoins", &GameLogic::SaveCollectedCoins)
        .Operation("RotatePlayersToCamera", &GameLogic::RotatePlayersToCamera)
        .Operation("SkipLevel", &GameLogic::SkipLevel);
}

}  // namespace game
