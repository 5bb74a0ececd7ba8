#pragma once
// Animator: a small state machine per figure. Its controller (a packaged resource such as
// "Animators/HockeyPlayer") names the parameters (triggers, booleans, integers, floats), the
// states with their lengths, and the transitions between them:
//
//   {"parameters": [{"name": "WinTrigger", "type": "trigger"}, {"name": "IsDead", "type": "bool"}],
//    "entry": "Idle",
//    "states": [{"name": "Idle", "duration": 1, "loop": true,
//                "transitions": [{"to": "Win", "conditions": [{"parameter": "WinTrigger", "mode": "trigger"}]}]},
//               {"name": "Hit", "duration": 0.4, "loop": false, "transitions": [{"to": "Idle", "exitTime": 1}]}],
//    "anyState": [{"to": "Dead", "conditions": [{"parameter": "IsDead", "mode": "if"}]}]}
//
// Condition modes: trigger, if, ifNot, equals, notEqual, greater, less (with "threshold").
// A transition with "exitTime" waits until the state's normalised time reaches it. Triggers
// stay set until a transition uses them. The animator advances on the frame clock in its
// Update.
//
// Motion. Our figures have no skeletons; a state may move the whole figure instead:
//
//   {"name": "Fall", "duration": 1.2, "loop": false, "blend": 0.1,
//    "motion": {"pivot": [0, -0.9, 0],
//               "position": [[0, 0, 0, 0], [1, 0, 0, -0.2]],
//               "rotation": [[0, 0, 0, 0], [0.7, -90, 0, 0], [1, -85, 0, 0]],
//               "scale": [[0, 1, 1, 1], [1, 1, 1, 1]]}}
//
// Each track row is [t, x, y, z] at normalised state time t (0..1, strictly increasing):
// "position" in metres, "rotation" in Euler degrees (Math.h's convention, interpolated per angle,
// so a non-looping spin may run 0 to 360; a looping one must end where it began), "scale" as
// factors. Values run smoothly through the keys and never beyond them (see AnimatorMotion.h);
// looping states run on from the last key into the first. "pivot" is the point in the figure's
// local space that rotation and scale turn about (a fall tips over the feet, not the middle). A
// missing track stays at rest. Malformed motion is logged with the controller's path and that
// state simply has no motion.
//
// On a change of state the pose eases from where it was into the new state's motion over
// "blend" seconds: the transition's own "blend", else the target state's, else DEFAULT_BLEND.
// Play() jumps without blending. PoseMatrix() is what renderers multiply onto the model node's
// world matrix; it is for looks only and never feeds back into the simulation.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/render/AnimatorMotion.h"

namespace engine {

struct AnimatorCondition {
    enum class Mode { Trigger, If, IfNot, Equals, NotEqual, Greater, Less };
    std::string parameter;
    Mode mode = Mode::Trigger;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float blend = -1;  // seconds; negative: the target state's blend
};

struct AnimatorState {
    std::string name;
    float duration = 1;
    bool loop = true;
    float blend = -1;  // seconds to ease into this state; negative: Animator::DEFAULT_BLEND
    std::vector<AnimatorTransition> transitions;
    std::optional<AnimatorMotion> motion;
};

struct AnimatorController {
    enum class ParameterType { Trigger, Bool, Int, Float };
    std::map<std::string, ParameterType> parameters;
    std::string entry;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;

    const AnimatorState* FindState(std::string_view name) const;
    // Loaded once per path and content folder; nullptr (logged) when missing or malformed.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
};

class Animator : public Component {
public:
    std::string controller;  // resource path of the controller
    float speed = 1;
    // How far ahead (a fraction of a cycle) looping motions run, so a row of idle figures does
    // not bob in unison. Negative: derived from the figure's world position the first time
    // Pose() is asked for (by the renderer, after the frame's jobs). Only the pose uses it;
    // NormalizedTime() and transitions do not.
    float cycleOffset = -1;

    static constexpr float DEFAULT_BLEND = 0.15f;

    // A stable number for a parameter or state name, as scripts keep ids of names.
    static int StringToHash(std::string_view name);

    void SetTrigger(const std::string& name);
    void SetTrigger(int id);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    void SetInteger(int id, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    bool IsTriggerSet(const std::string& name) const;

    // Jumps to a state at once.
    void Play(const std::string& state, float normalizedTime = 0);
    void Play(int stateHash, float normalizedTime = 0);
    const std::string& CurrentState() const {
        EnsureController();
        return _state;
    }
    bool IsInState(std::string_view name) const { return CurrentState() == name; }
    // True when the controller has a state of that name.
    bool HasState(std::string_view name) const;
    float NormalizedTime() const;
    float StateTime() const { return _time; }

    // Applies pending transitions without advancing time (Update does both).
    void Evaluate();

    // The figure's offset from its model node now: identity without a controller or when the
    // state has no motion (and no blend from one is running). Cached until the animator
    // advances or changes state, so asking every frame costs a copy.
    const AnimatorPose& Pose() const;
    Mat4 PoseMatrix() const { return Pose().Matrix(); }

protected:
    void Awake() override;
    void Update() override;

private:
    // Loads the controller named by `controller` when it changed since the last use.
    void EnsureController() const;
    bool Known(const std::string& name) const;
    const std::string* NameOf(int id) const;
    bool Passes(const AnimatorTransition& t) const;
    void Consume(const AnimatorTransition& t);
    // Enters `to` at its start, easing the pose from where it is now.
    void Enter(const AnimatorTransition& via, const AnimatorState& to);
    // The pose now; `deriveOffset` lets it read the node's position for the phase.
    AnimatorPose ComputePose(bool deriveOffset) const;
    float CycleOffset(bool derive) const;

    mutable std::shared_ptr<const AnimatorController> _controller;
    mutable std::string _loadedPath;
    mutable std::string _state;
    float _time = 0;
    // The pose eases from _blendFrom over _blendDuration seconds after a change of state.
    mutable AnimatorPose _blendFrom;
    mutable float _blendDuration = 0;
    float _blendElapsed = 0;
    mutable AnimatorPose _pose;
    mutable bool _poseValid = false;
    mutable float _derivedOffset = -1;     // from the world position, once known
    std::map<std::string, float> _values;  // bools and ints are stored as floats
    std::map<std::string, bool> _triggers;
};

}  // namespace engine
