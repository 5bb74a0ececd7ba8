#pragma once
// CameraMovement: keeps the game camera at a fixed height above a target point on the ice and
// glides towards it. The target is the puck while it flies and the orbit centre of the holding
// place while a player spins with it, clamped so the camera never shows much beyond the current
// level: from the shape of its own view on the ice the camera works out, for each new stage, a
// region of allowed targets and a left/right limit that follows the puck's depth in the level.
// It also measures how far ahead its view reaches on the ice (VisibleCameraDistance), which the
// game logic uses to start a level only once the camera has reached it.
#include <array>

#include "core/GameStates.h"
#include "core/SceneSingleton.h"
#include "engine/Math.h"
#include "engine/SessionState.h"
#include "util/FloatMinMax.h"
#include "util/Vector3MinMax.h"

namespace engine {
class Camera;
}

namespace game {

class CameraMovement : public SceneSingleton<CameraMovement> {
public:
    // The camera's view projected onto the ice.
    struct CameraProjection {
        engine::Vec3 focusPoint{0, 0, 0};
        std::array<engine::Vec3, 4> boundPoints{};
        std::array<engine::Vec3, 4> directions{};
        CameraProjection() = default;
        explicit CameraProjection(const engine::Vec3& focus) : focusPoint(focus) {}
        void SetBoundPoint(int index, const engine::Vec3& point) {
            boundPoints[static_cast<std::size_t>(index)] = point;
            directions[static_cast<std::size_t>(index)] = focusPoint - point;
        }
    };

    float deltaY = 20;
    float smoothTime = 0.3f;
    float maxSpeed = 130;
    engine::Vec3 initTarget{0, 0, 0};

    static inline float VisibleCameraDistance = 0;
    static inline bool Enable = false;
    static inline const engine::SessionState::Member _sessionStatics{
        "CameraMovement", engine::SessionState::Stage::Game, [] {
            VisibleCameraDistance = 0;
            Enable = false;
        }};

    void OnNextBounds(const engine::Bounds& bounds);
    // Bound in the scene to a DiskStateListener's onDiskStateChange.
    void DiskStateChange(DiskState state);

    void CalculateCameraBounds();
    engine::Bounds SetCameraBounds(const engine::Bounds& bounds, Korvex::Vector3MinMax& topBorder,
                                   Korvex::Vector3MinMax& bottomBorder) const;
    engine::Vec3 CameraTargetCorrection(const engine::Vec3& target, float mainZ, const Korvex::FloatMinMax& height) const;
    engine::Vec3 SetTarget(const engine::Vec3& position) const;

    const engine::Vec3& Target() const { return _target; }
    const engine::Bounds& AllowedRegion() const { return _cameraBounds; }
    const CameraProjection& Projection() const { return _projection; }

    static void Describe();

protected:
    void OnConstruct() override;
    void OnDestruct() override;
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Camera> _camera;
    engine::Vec3 _target{0, 0, 0};
    engine::Vec3 _velocity{0, 0, 0};
    Korvex::Vector3MinMax _topBorder;
    Korvex::Vector3MinMax _bottomBorder;
    CameraProjection _projection;
    engine::Bounds _levelBounds;
    engine::Bounds _cameraBounds;
};

}  // namespace game
