#include "actors/LookAtObject.h"

#include <cmath>

#include "engine/Node.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/jobs/Jobs.h"

namespace game {

engine::Quat LookAtObject::LookAtJob::YawRotation(float degrees) {
    float h = degrees * engine::DEG2RAD * 0.5f;
    return engine::Quat(std::cos(h), 0, std::sin(h), 0);  // glm order: w, x, y, z
}

void LookAtObject::LookAtJob::Execute(std::size_t, engine::Node& node) const {
    engine::Vec3 v = lookAtPosition - node.Position();
    float a = std::atan2(v.x, v.z) * engine::RAD2DEG;
    node.SetRotation(YawRotation(a + angleOffset));
}

void LookAtObject::Awake() {
    _transformAccessArray = engine::TransformAccessArray();
    _transformAccessArray.Add(&GetSceneObject());
    _hasArray = true;
}

// The job is scheduled and finished within the late step. Between the frame step and the late
// step the game reads the player's nodes (the spin is drawn in to the player's slot, a point on
// the turning figure), and the job reads world poses up the figure's parents: run while other
// code runs, either would read a half-written pose, and a seeded run would no longer replay.
void LookAtObject::LateUpdate() {
    engine::SceneObject* target = _lookAt.Get();
    if (!target) return;
    LookAtJob job{angleOffset, target->GetNode().Position()};
    _jobHandle = engine::Jobs::ScheduleParallelFor(
        _transformAccessArray, [job](std::size_t i, engine::Node& node) { job.Execute(i, node); });
    _hasJob = true;
    CompleteJob();
}

// A figure that stops facing the puck (the game logic disables this and turns the node itself)
// must not be turned afterwards by a job still in flight.
void LookAtObject::OnDisable() { CompleteJob(); }

void LookAtObject::OnDestroy() {
    CompleteJob();
    if (_hasArray) {
        _transformAccessArray.Clear();
        _hasArray = false;
    }
}

void LookAtObject::CompleteJob() {
    if (!_hasJob) return;
    _jobHandle.Complete();
    _jobHandle = {};
    _hasJob = false;
}

void LookAtObject::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<LookAtObject>("LookAtObject")
        .Field("angleOffset", &LookAtObject::angleOffset);
}

}  // namespace game
