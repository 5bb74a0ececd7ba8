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

void LookAtObject::Update() {
    engine::SceneObject* target = _lookAt.Get();
    if (!target) return;
    CompleteJob();  // a job left over from a frame without LateUpdate (never in the loop)
    LookAtJob job{angleOffset, target->GetNode().Position()};
    _jobHandle = engine::Jobs::ScheduleParallelFor(
        _transformAccessArray, [job](std::size_t i, engine::Node& node) { job.Execute(i, node); });
    _hasJob = true;
}

// Waits only for a job this component scheduled: one without a target waits for nothing.
void LookAtObject::LateUpdate() { CompleteJob(); }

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
