/*
 * Steers the camera in three stages that build on each other. Start measures the view once as four
 * corner offsets on the ice; each NextBounds event combines those offsets with the new level's
 * bounds into a region of allowed targets; Update then clamps the current target to that region
 * and damps the node towards it. The region is worked out only when the event arrives, so the view
 * must have been measured by then. The target itself comes from DiskStateChange and, during
 * flight, from the puck in every frame.
 */
#include "actors/CameraMovement.h"

#include <cmath>

#include "actors/Disk.h"
#include "actors/PlayerPlace.h"
#include "core/GameEvents.h"
#include "core/GameLogic.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "level/Level.h"
#include "progression/LevelManager.h"

namespace game {

using engine::Bounds;
using engine::Vec3;

// The node is raised to deltaY here because Start measures the view from wherever the node stands.
void CameraMovement::OnConstruct() {
    _camera = GetComponent<engine::Camera>();
    _target = initTarget;
    GetNode().SetPosition({0, deltaY, 0});
    GameEvents::NextBounds.Subscribe(this, &CameraMovement::OnNextBounds);
}

void CameraMovement::OnDestruct() { GameEvents::NextBounds.Unsubscribe(this, &CameraMovement::OnNextBounds); }

void CameraMovement::Start() { CalculateCameraBounds(); }

void CameraMovement::CalculateCameraBounds() {
    engine::Camera* camera = _camera.Get();
    if (!camera) {
        spdlog::error("the camera movement has no camera on its object");
        return;
    }
    engine::Plane ice({0, 1, 0}, {0, 0, 0});
    auto corners = camera->CalculateFrustumCorners({0, 0, 1, 1}, camera->farClipPlane);
    engine::Node& node = GetNode();
    Vec3 o = node.Position();
    for (int i = 0; i < 4; ++i) {
        Vec3 c = node.TransformVector(corners[static_cast<std::size_t>(i)]);
        float enter = 0;
        if (i == 0) {
            // The focus must be set before the first corner is stored, because SetBoundPoint
            // records focus minus corner. Assigning a new projection also discards the corners of
            // an earlier measurement.
            engine::Ray forward{o, node.Forward()};
            if (ice.Raycast(forward, enter)) _projection = CameraProjection(forward.GetPoint(enter));
        }
        engine::Ray ray{o, engine::Normalize(c - o)};
        if (ice.Raycast(ray, enter)) _projection.SetBoundPoint(i, ray.GetPoint(enter));
    }
    VisibleCameraDistance = _projection.boundPoints[0].z - o.z;
}

// The raw bounds are kept beside the region: Update measures the target's depth against the whole
// level, not against the reduced region.
void CameraMovement::OnNextBounds(const Bounds& bounds) {
    _levelBounds = bounds;
    _cameraBounds = SetCameraBounds(bounds, _topBorder, _bottomBorder);
}

// Shifts each ground corner of the level by the matching view offset, which gives the focus at
// which that corner of the view lies on that corner of the level. With the level's left edge at x
// = -10 and the view reaching 4 to the left of its focus, the focus may go no further left than
// -6.
Bounds CameraMovement::SetCameraBounds(const Bounds& b, Korvex::Vector3MinMax& top, Korvex::Vector3MinMax& bottom) const {
    Vec3 lo = b.Min(), hi = b.Max();
    const auto& d = _projection.directions;
    Vec3 p0 = Vec3(lo.x, 0, lo.z) + d[0];
    Vec3 p1 = Vec3(lo.x, 0, hi.z) + d[1];
    Vec3 p2 = Vec3(hi.x, 0, hi.z) + d[2];
    Vec3 p3 = Vec3(hi.x, 0, lo.z) + d[3];
    auto mid = [](float a, float c) { return a + (c - a) * 0.5f; };
    // A region narrower or shorter than the view: the corners meet at their midpoints.
    float x0 = p0.x, z0 = p0.z, x1 = p1.x, z1 = p1.z, x2 = p2.x, z2 = p2.z, x3 = p3.x, z3 = p3.z;
    // The midpoint is written back first, and the opposite corner is then compared with it, so
    // both land on one value. With x0 = 2 and x3 = -2, x0 becomes 0, and q3 takes 0 too because -2
    // is less than 0.
    if (x0 > x3) x0 = mid(x0, x3);
    if (z0 > z1) z0 = mid(z0, z1);
    Vec3 q0(x0, 0, z0);
    if (x1 > x2) x1 = mid(x1, x2);
    Vec3 q1(x1, 0, z1 >= z0 ? z1 : z0);
    if (z2 < z3) z2 = mid(z3, z2);
    Vec3 q2(x2 >= x1 ? x2 : x1, 0, z2);
    Vec3 q3(x3 >= x0 ? x3 : x0, 0, z3 <= z2 ? z3 : z2);
    // The far and near edges are kept apart because the allowed width can differ between them; the
    // box below only encloses all four corners.
    top = Korvex::Vector3MinMax(q1, q2);
    bottom = Korvex::Vector3MinMax(q0, q3);
    Bounds box = Bounds::FromMinMax(q0, q0);
    box.Encapsulate(q1);
    box.Encapsulate(q2);
    box.Encapsulate(q3);
    return box;
}

// Narrows x to the width allowed at this depth. In a level from z = 0 to 40, mainZ = 10 gives t =
// 0.25, a quarter of the way from the bottom border to the top one. A level without depth uses the
// bottom border.
Vec3 CameraMovement::CameraTargetCorrection(const Vec3& target, float mainZ, const Korvex::FloatMinMax& height) const {
    float span = height.max - height.min;
    float t = span != 0 ? (mainZ - height.min) / span : 0;
    Korvex::Vector3MinMax border = Korvex::Vector3MinMax::Lerp(_bottomBorder, _topBorder, t);
    float x = std::min(target.x, border.max.x);
    x = std::max(x, border.min.x);  // the left limit wins when the limits cross
    return {x, 0, target.z};
}

// Moves the point up by deltaY and back along z by deltaY times the sine of the pitch: 20 high at
// 30 degrees gives 10 back.
Vec3 CameraMovement::SetTarget(const Vec3& p) const {
    float pitch = GetNode().EulerAngles().x;
    return p + Vec3(0, deltaY, -deltaY * std::sin(pitch * engine::DEG2RAD));
}

void CameraMovement::Update() {
    if (!Enable) return;
    Level* level = LevelManager::CurrentLevel();
    if (GameLogic::GetDiskState() == DiskState::Flight && level && level->Disk)
        _target = level->Disk->Transform().Position();
    // The depth is read before ClosestPoint can move the target, so the side limits follow the
    // unclamped position.
    float mainZ = _target.z;
    Korvex::FloatMinMax height(_levelBounds.Min().z, _levelBounds.Max().z);
    _target = _cameraBounds.ClosestPoint(_target);
    _target = CameraTargetCorrection(_target, mainZ, height);
    engine::Node& node = GetNode();
    // _velocity carries the damping's state from frame to frame, so it must persist between calls.
    node.SetPosition(engine::SmoothDamp(node.Position(), SetTarget(_target), _velocity, smoothTime, maxSpeed,
                                        engine::Time::DeltaTime()));
}

// Sets the target once per change of state; only in Flight does Update go on following the puck.
// Halted and SlowDown keep the last target, as does Rotation when there is no place or orbit
// centre to aim at.
void CameraMovement::DiskStateChange(DiskState state) {
    switch (state) {
        case DiskState::Halted:
        case DiskState::SlowDown: break;
        case DiskState::Rotation:
            if (GameLogic::IsInstanceCreated())
                if (PlayerPlace* place = GameLogic::Instance()->sourcePlayerPlace.Get())
                    if (place->orbitCore) _target = place->orbitCore->GetNode().Position();
            break;
        case DiskState::Begin:
        case DiskState::Flight:
            if (Level* level = LevelManager::CurrentLevel())
                if (level->Disk) _target = level->Disk->Transform().Position();
            break;
        default: spdlog::error("DiskState error");
    }
}

void CameraMovement::Describe() {
    auto b = engine::data::ComponentRegistry::Get().Add<CameraMovement>("CameraMovement");
    DescribeSingleton(b);
    b.Field("deltaY", &CameraMovement::deltaY)
        .Field("smoothTime", &CameraMovement::smoothTime)
        .Field("maxSpeed", &CameraMovement::maxSpeed)
        .Field("initTarget", &CameraMovement::initTarget)
        .Operation("DiskStateChange", &CameraMovement::DiskStateChange);
}

}  // namespace game
