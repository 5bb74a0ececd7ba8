#pragma once
// LookAtObject: keeps a player figure turned towards the puck. Only the yaw changes: height
// differences are ignored, and `angleOffset` turns the figure's own front (the figures face
// their -z, hence 180) onto the target.
//
// The turn is computed on the job system over a one-element node list holding this component's
// own node, scheduled and finished within the late step (see LateUpdate for why not across it).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/jobs/JobHandle.h"
#include "engine/jobs/TransformAccessArray.h"

namespace engine {
class Node;
}

namespace game {

class LookAtObject : public engine::Component {
public:
    // The per-element work: turn one node about the vertical to face `lookAtPosition`.
    struct LookAtJob {
        float angleOffset = 0;
        engine::Vec3 lookAtPosition{0, 0, 0};

        // Yaw a = atan2(v.x, v.z) of v = target - position; the node's world rotation becomes
        // a + angleOffset degrees about y. A target straight above or below gives a = 0.
        void Execute(std::size_t index, engine::Node& node) const;
        static engine::Quat YawRotation(float degrees);
    };

    float angleOffset = 180;

    engine::SceneObject* LookAt() const { return _lookAt.Get(); }
    void SetLookAt(engine::SceneObject* target) { _lookAt = target; }
    // Whether a job was scheduled this frame and not yet waited for.
    bool HasPendingJob() const { return _hasJob; }

    static void Describe();

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CompleteJob();

    engine::Ref<engine::SceneObject> _lookAt;
    engine::TransformAccessArray _transformAccessArray;
    bool _hasArray = false;
    engine::JobHandle _jobHandle;
    bool _hasJob = false;
};

}  // namespace game
