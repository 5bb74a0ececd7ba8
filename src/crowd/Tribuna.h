#pragma once
// Tribuna: the stands around a stage's ice, front, left and right, and the seats in them. When
// the stage is created it lays the seats out as rows of evenly spaced positions, one row more
// per stand than the stand has steps, each row further from the ice, higher and two seats
// longer than the one before, and hands them to the stage's crowd (CrowdController).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class SceneObject;
}

namespace game {

class CrowdController;

class Tribuna : public engine::Component {
public:
    float fieldWidth = 10;
    float fieldHeight = 10;
    engine::Vec3 cubeScale{1, 1, 1};  // y: the height from one row to the next
    float cubeOffset = 3;             // the step out from one row to the next
    int frontTributaViewersPerRow = 12;
    int sideTributaViewersPerRow = 12;
    std::vector<engine::Ref<engine::SceneObject>> front, left, right;
    engine::Ref<CrowdController> crowd;
    std::vector<std::string> viewerTemplates;

    // Appends `count` seats from `startPos` towards `endPos` (the end itself gets none), both in
    // the stands' own space.
    void AddCrowd(const engine::Vec3& startPos, const engine::Vec3& endPos, int count);
    // Lays out every seat (done when the stage is created) and hands them to the crowd.
    void Build();
    const std::vector<engine::Vec3>& ViewersPositions() const { return _viewersPositions; }

    static void Describe();

protected:
    void Awake() override;

private:
    std::vector<engine::Vec3> _viewersPositions;
};

}  // namespace game
