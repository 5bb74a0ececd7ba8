#pragma once
// MoveObstacle: an obstacle that oscillates along a line around where it stands and may spin
// about its own vertical axis. On its first frame it hands its node and its settings to the
// ObstacleController, which moves it from then on; it is the base of the box, round, stick,
// mesh, gate and health obstacles, which size their body and collider first.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "level/ObstacleSettings.h"

namespace game {

class MoveObstacle : public engine::Component {
public:
    float speed = 1;                  // angular frequency of the oscillation, radians per second
    engine::Vec3 amplitude{5, 0, 0};  // offset at the peak, in the obstacle's own axes
    float angularSpeed = 0;           // spin, degrees per second

    // Half-extents of the obstacle; the base keeps a plain stored value.
    virtual engine::Vec3 BoundingSize() const { return _boundingSize; }
    void SetBoundingSize(const engine::Vec3& size) { _boundingSize = size; }

    const std::string& Key() const { return key; }
    const ObstacleSettings& Settings() const { return settings; }

    static void Describe();
    template <class B>
    static void AddMoveFields(B& builder) {
        builder.Field("speed", &MoveObstacle::speed)
            .Field("amplitude", &MoveObstacle::amplitude)
            .Field("angularSpeed", &MoveObstacle::angularSpeed);
    }

protected:
    // Registers with the obstacle controller. Every override sizes its obstacle first and ends
    // by calling this.
    void Start() override;

    std::string key;            // the instance id as decimal text
    ObstacleSettings settings;  // as registered

private:
    engine::Ref<engine::SceneObject> _cachedTransform;
    engine::Vec3 _boundingSize{0, 0, 0};
};

}  // namespace game
