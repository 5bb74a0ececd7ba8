// GameLogic, the throw loop: grab test, spin, release, flight, super puck, bounces, returns.
#include <cmath>
#include <limits>
#include <stdexcept>

#include "actors/Disk.h"
#include "actors/Player.h"
#include "actors/PlayerPlace.h"
#include "core/GameEvents.h"
#include "core/GameLogic.h"
#include "economy/GameStatistics.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/data/Assets.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "level/Level.h"
#include "progression/GameConfig.h"
#include "sdk/VelorApp.h"

namespace game {

using engine::Vec3;
using engine::Time;

// ---- Properties -----------------------------------------------------------------------------

GameState GameLogic::GetGameState() { return IsInstanceCreated() ? Instance()->_gameState : GameState::Halted; }

void GameLogic::SetGameState(GameState state) {
    GameLogic* self = Instance();
    if (self->_gameState == state) return;
    self->_gameState = state;
    GameEvents::OnGameStateChange(state);
}

DiskState GameLogic::GetDiskState() {
    if (!IsInstanceCreated()) return DiskState::Halted;
    game::Disk* d = Instance()->Disk();
    return d ? d->GetDiskState() : DiskState::Halted;
}

void GameLogic::SetDiskState(DiskState state) {
    if (game::Disk* d = Instance()->Disk()) d->SetDiskState(state);
}

int GameLogic::ThrownCount() { return IsInstanceCreated() ? Instance()->_thrownCount : 0; }

game::Disk* GameLogic::Disk() const { return _isSuper ? _superDiskObject.Get() : _diskObject.Get(); }

void GameLogic::SetIsSuper(bool value) {
    // Without a super puck (its template is missing) no throw is super: the active puck would
    // be none.
    if (value == _isSuper || (value && !_superDiskObject)) return;
    if (value) {
        ExchangeDiskProperty(_diskObject.Get(), _superDiskObject.Get());
        // The super puck flies on its own layer every time: a super flight that bounced its way
        // into a ghost would otherwise come back as a ghost next time, passing through what a
        // super throw is meant to hit (breakables, the boss).
        if (game::Disk* super = _superDiskObject.Get()) super->SetMode(ModeType::Super);
    } else {
        ExchangeDiskProperty(_superDiskObject.Get(), _diskObject.Get());
    }
    _isSuper = value;
}

const std::vector<engine::Ref<PlayerPlace>>& GameLogic::PlayerPlaceList() const {
    static const std::vector<engine::Ref<PlayerPlace>> NONE;
    return _levelObject ? _levelObject->PlayerPlaceList : NONE;
}

Vec3 GameLogic::Velocity(const game::Disk* disk) const {
    auto* body = disk ? disk->rigidBody.Get() : nullptr;
    return body ? body->Velocity() : Vec3(0);
}

void GameLogic::SetVelocity(game::Disk* disk, const Vec3& v) {
    if (auto* body = disk ? disk->rigidBody.Get() : nullptr) body->SetVelocity(v);
}

Vec3 GameLogic::SlotPosition(const PlayerPlace& place) const {
    Player* player = place.player.Get();
    engine::SceneObject* slot = player ? player->slot.Get() : nullptr;
    return slot ? slot->GetNode().Position() : place.GetNode().Position();
}

// ---- The physics step -----------------------------------------------------------------------

void GameLogic::FixedUpdate() {
    if (_gameState == GameState::WinLevel) return;
    if (_gameState == GameState::WaitInput) CheckOnGrabAnyDisk();
    CollectStatistics();
    if (GetDiskState() == DiskState::Flight) {
        CheckDiskFreeFlightLimitEnd();
        ReturnStrayGhost();
    }
    // Only while the level is being played: a coin timer running out after the level was lost
    // must not turn the loss into a win.
    if (_gameState == GameState::WaitInput && _levelObject && _levelObject->levelType == LevelType::Coins)
        CheckOnWinForCoins();
}

void GameLogic::CollectStatistics() {
    auto& stats = GameStatistics::Instance()->playerPlaceStatistics;
    switch (GetDiskState()) {
        case DiskState::Flight: stats.UpdateFlightDuration(); break;
        case DiskState::Rotation: stats.UpdateRotationDuration(); break;
        case DiskState::Halted:
        case DiskState::Begin:
        case DiskState::SlowDown: break;
        default: throw std::out_of_range("DiskState");
    }
}

// ---- Grab -----------------------------------------------------------------------------------

void GameLogic::CheckOnGrabAnyDisk() {
    game::Disk* d = Disk();
    // A puck sinking into a hole or waiting under it cannot be caught.
    if (!d || d->GetDiskState() != DiskState::Flight || _isDiskUnderHole) return;
    Vec3 p = d->Transform().Position();
    PlayerPlace* candidate = nullptr;
    for (const auto& ref : PlayerPlaceList()) {
        PlayerPlace* place = ref.Get();
        engine::SceneObject* core = place ? place->orbitCore.Get() : nullptr;
        if (!core) continue;
        if (engine::Distance(p, core->GetNode().Position()) <= place->grabRadius) {
            candidate = place;
            break;
        }
    }
    if (!candidate) {
        sourcePlayerPlace.Reset();
        return;
    }
    // The puck does not go back to the player who just threw it unless it bounced on the way.
    if (sourcePlayerPlace.Get() == candidate && !_wasCollision) return;
    sourcePlayerPlace = candidate;
    candidate->SetCanGrab(true);
    SetIsSuper(false);
    HandleGrab();
    _wasCollision = false;
    if (game::Disk* active = Disk()) active->EnableEffects();
}

void GameLogic::HandleGrab() {
    PlayerPlace* s = sourcePlayerPlace.Get();
    game::Disk* d = Disk();
    if (!s || !d || !s->orbitCore) return;
    Vec3 c = s->orbitCore->GetNode().Position();
    float g = s->grabRadius;
    SetVelocity(d, Vec3(0));
    SetDiskState(DiskState::Rotation);

    GameStatistics* stats = GameStatistics::Instance();
    stats->playerPlaceStatistics.beginRotationTime = Time::Now();
    stats->currentPlayerPlace = s;
    stats->Grab();

    _rotateDirection = false;
    Vec3 r = engine::Normalize(d->Transform().Position() - c);
    Vec3 t = engine::Normalize(glm::cross(r, _rotateDirection ? engine::VEC3_UP : -engine::VEC3_UP));
    Vec3 euler = d->Transform().EulerAngles();
    d->Transform().SetEulerAngles({euler.x, std::atan2(t.x, t.z) * engine::RAD2DEG, euler.z});

    float radius = std::clamp(engine::Distance(d->Transform().Position(), c), 0.0f, g);
    float k = g > 0 ? radius / g : 0;
    d->RotationRadius = radius;
    d->AngleSpeed = radius > 0 ? d->Speed / radius * engine::RAD2DEG : 0;
    d->AccelerateAngleSpeed = accelerateAngleSpeedRange.Lerp(k);
    d->MaxAngleSpeed = maxAngleSpeedRange.Lerp(k);
    BeginRotateHockeyPlayer();

    s->grabEvent.Invoke();
    GameEvents::OnDiskGrabbed();
    CheckOnThrowCountOver();
    if (game::Disk* active = Disk()) active->SetMode(ModeType::Normal);
    _ghostSince = -1;
}

void GameLogic::CheckOnThrowCountOver() {
    if (_levelObject && _levelObject->MaxShotsCount > 0 && _thrownCount >= _levelObject->MaxShotsCount) ThrowCountOver();
}

// ---- Spin -----------------------------------------------------------------------------------

void GameLogic::BeginRotateHockeyPlayer() {
    // A one-second timer that drives the spin on every frame and starts itself again, so the
    // spin runs until the timer is killed by its id at the release.
    engine::Tweens::Wait(1)
        .SetId(_DISK_ROTATE_ID)
        .SetLink(*this)
        .OnUpdate([this] { RotateHockeyPlayer(); })
        .OnComplete([this] { BeginRotateHockeyPlayer(); });
}

void GameLogic::RotateHockeyPlayer() {
    PlayerPlace* s = sourcePlayerPlace.Get();
    game::Disk* d = Disk();
    if (!s || !d || !s->orbitCore) return;
    float dt = Time::DeltaTime();
    Vec3 c = s->orbitCore->GetNode().Position();
    d->AngleSpeed = std::clamp(d->AngleSpeed + dt * d->AccelerateAngleSpeed, 0.0f, d->MaxAngleSpeed);
    float angle = dt * d->AngleSpeed * (_rotateDirection ? -1.0f : 1.0f);
    d->Transform().RotateAround(c, engine::VEC3_UP, angle);

    Vec3 p = d->Transform().Position();
    float m1 = engine::Distance(p, c);
    float a = std::atan2((p - c).x, (p - c).z);
    float m2 = engine::Distance(c, SlotPosition(*s));
    // The puck spirals in to the slot's distance, never out.
    if (m1 - m2 > 0.001f) {
        float step = std::min(dt * moveToSlotDuration, m1 - m2);
        d->Transform().SetPosition({c.x + (m1 - step) * std::sin(a), p.y, c.z + (m1 - step) * std::cos(a)});
    }
}

// ---- Throw ----------------------------------------------------------------------------------

void GameLogic::ThrowDisk() {
    if (_gameState != GameState::WaitInput || GetDiskState() != DiskState::Rotation) return;
    GameStatistics::Instance()->ThrowDisk();
    _thrownCount += 1;
    GameEvents::OnDiskThrow(_thrownCount);
    bool advertReady = VelorApp::HasSdk() && VelorApp::Sdk().IsRewardedAvailable(AD_REWARDED_SKIP);
    if (advertReady && _thrownCount >= maxThrowsToSkip && _isSkipLevelEnabled) {
        _isSkipLevelEnabled = false;
        GameEvents::OnEnableSkipLevel();
    }
    if (game::Disk* d = Disk()) d->EnableEffects();
    HandleRelease();
    if (PlayerPlace* s = sourcePlayerPlace.Get())
        if (Player* player = s->player.Get()) player->LastHaveDiskTime = Time::Now();
    if (_isFirstThrow) {
        _firstThrownDiskTime = Time::Now();
        _isFirstThrow = false;
        GameEvents::OnFirstThrow();
    }
    TryApplySuperModeForDisk();
}

void GameLogic::HandleRelease() {
    PlayerPlace* s = sourcePlayerPlace.Get();
    game::Disk* d = Disk();
    if (!s || !d || d->GetDiskState() == DiskState::Flight || !s->orbitCore) return;
    engine::Tweens::Kill(_DISK_ROTATE_ID);
    s->SetCanGrab(false);
    Vec3 c = s->orbitCore->GetNode().Position();
    Vec3 r = engine::Normalize(d->Transform().Position() - c);
    Vec3 t = engine::Normalize(glm::cross(r, _rotateDirection ? engine::VEC3_UP : -engine::VEC3_UP));
    SetDiskState(DiskState::Flight);
    d->FlightDirection = CorrectBySector(t);
    if (engine::Magnitude(d->FlightDirection) > engine::NORMALIZE_EPSILON)
        d->Transform().SetRotation(engine::LookRotation(d->FlightDirection));
    BeginFlight();
    s->releaseEvent.Invoke();
    if (Player* player = s->player.Get()) player->PlayThrowEffect();
}

Vec3 GameLogic::CorrectBySector(const Vec3& v) const {
    // No sectors to snap to (content refuses a count below one; code may still set one): the
    // direction stays as it is rather than becoming NaN.
    if (sectorCount < 1) return v;
    float alpha = std::atan2(v.z, v.x) * engine::RAD2DEG;
    if (alpha < 0) alpha += 360;
    float w = 360.0f / static_cast<float>(sectorCount);
    // Halves go to the even sector (the default rounding of nearbyint): 22.5° → 0°, 67.5° → 90°.
    float beta = w * std::nearbyint(alpha / w) * engine::DEG2RAD;
    float len = engine::Magnitude(v);
    return {len * std::cos(beta), v.y, len * std::sin(beta)};
}

void GameLogic::BeginFlight() {
    game::Disk* d = Disk();
    if (!d) return;
    d->Speed = d->AngleSpeed * d->RotationRadius * engine::DEG2RAD;
    d->Speed = std::max(speedAfterRotation, d->Speed);
    SetVelocity(d, d->FlightDirection * d->Speed);
    _isDiskFreeFlightLimitEnd = false;
    GameStatistics::Instance()->playerPlaceStatistics.beginFlightTime = Time::Now();
    _lastPlayerPlace = sourcePlayerPlace;
}

// ---- Super puck -----------------------------------------------------------------------------

void GameLogic::TryApplySuperModeForDisk() {
    const VelorGameConfig& config = GameConfig();
    if (!config.use_puck_super || !_levelObject || _levelObject->levelType == LevelType::Coins) return;
    int n = config.puck_super_throw_count;
    // n = 0 would divide by zero: the whole count is the remainder, the bar shows full and no
    // throw is ever super.
    int rest = n == 0 ? _thrownCount : _thrownCount % n;
    if (game::Disk* d = Disk())
        d->UpdateSuperDiskProgress(n == 0 ? 1.0f : static_cast<float>(rest) / static_cast<float>(n));
    if (rest == 0 && n != 0) SetIsSuper(true);
}

void GameLogic::ExchangeDiskProperty(game::Disk* oldDisk, game::Disk* newDisk) {
    if (!oldDisk || !newDisk || oldDisk == newDisk) return;
    // What the new puck takes over is read first: a deactivated puck leaves the physics world,
    // and a body that leaves it comes back at rest, so read afterwards the velocity would be zero
    // and the new puck would lie still in flight where the old one was thrown.
    Vec3 position = oldDisk->Transform().Position();
    engine::Quat rotation = oldDisk->Transform().Rotation();
    Vec3 velocity = Velocity(oldDisk);
    DiskState state = oldDisk->GetDiskState();
    oldDisk->GetSceneObject().SetActive(false);
    newDisk->GetSceneObject().SetActive(true);
    newDisk->Transform().SetPositionAndRotation(position, rotation);
    SetVelocity(newDisk, velocity);
    newDisk->SetDiskState(state);
    if (_levelObject) _levelObject->Disk = newDisk;
}

// ---- Flight ---------------------------------------------------------------------------------

void GameLogic::CheckDiskFreeFlightLimitEnd() {
    if (_isDiskFreeFlightLimitEnd) return;
    float begin = GameStatistics::Instance()->playerPlaceStatistics.beginFlightTime;
    if (Time::Now() - begin > diskFreeFlightLimitEndDuration) {
        _isDiskFreeFlightLimitEnd = true;
        GameEvents::OnDiskFlightIsTooLong();
    }
}

void GameLogic::ReturnDiskToLastPlayerPlace() {
    game::Disk* d = Disk();
    PlayerPlace* last = _lastPlayerPlace.Get();
    if (!d || !last || d->GetDiskState() != DiskState::Flight || !_isDiskFreeFlightLimitEnd) return;
    d->DisableEffects();
    d->Transform().SetPosition(SlotPosition(*last));
}

void GameLogic::ReturnStrayGhost() {
    // A ghost heads straight for the nearest place and gets there within a second or two. One
    // that has not arrived by the too-long-flight limit is caught behind the net or sliding
    // along a board, and would fly for ever: it goes back to its last thrower, as a flight
    // reported too long can.
    game::Disk* d = Disk();
    if (!d || d->Mode() != ModeType::Ghost || _ghostSince < 0) return;
    if (Time::Now() - _ghostSince <= diskFreeFlightLimitEndDuration) return;
    _ghostSince = -1;
    PlayerPlace* to = _lastPlayerPlace.Get();
    if (!to) to = FindNearestPlayer(d->Transform().Position());
    if (!to) return;
    d->DisableEffects();
    SetVelocity(d, Vec3(0));
    d->Transform().SetPosition(SlotPosition(*to));
    sourcePlayerPlace.Reset();  // its thrower may catch it
}

void GameLogic::DiskCollisionEnter(const engine::Collision&) {
    if (GetDiskState() != DiskState::Flight) return;
    _wasCollision = true;
    GameStatistics::Instance()->playerPlaceStatistics.bounceCount += 1;
    TryReturnToNearestPlayer();
}

void GameLogic::TryReturnToNearestPlayer() {
    game::Disk* d = Disk();
    if (!d || d->Mode() == ModeType::Ghost || !_levelObject) return;
    switch (_levelObject->levelType) {
        case LevelType::Simple:
        case LevelType::Boss: ReturnToNearestPlayer(); break;
        case LevelType::Coins: break;
        default: throw std::out_of_range("LevelType");
    }
}

void GameLogic::ReturnToNearestPlayer() {
    const VelorGameConfig& config = GameConfig();
    if (!config.auto_return) return;
    if (GameStatistics::Instance()->playerPlaceStatistics.bounceCount < config.auto_return_bounce_count) return;
    game::Disk* d = Disk();
    if (!d) return;
    d->SetMode(ModeType::Ghost);
    _ghostSince = Time::Now();
    float s = engine::Magnitude(Velocity(d));
    PlayerPlace* p = FindNearestPlayer(d->Transform().Position());
    if (p) SetVelocity(d, engine::Normalize(p->GetNode().Position() - d->Transform().Position()) * s);
}

PlayerPlace* GameLogic::FindNearestPlayer(const Vec3& pos) const {
    const auto& places = PlayerPlaceList();
    if (places.empty()) throw std::out_of_range("a level without player places has no nearest player");
    PlayerPlace* best = places.front().Get();
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& ref : places) {
        PlayerPlace* place = ref.Get();
        if (!place) continue;
        float d = engine::Distance(pos, place->GetNode().Position());
        if (d < bestDistance) {
            bestDistance = d;
            best = place;
        }
    }
    return best;
}

}  // namespace game
