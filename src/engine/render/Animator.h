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
// Update; renderers read CurrentState() and NormalizedTime() to pose the figure.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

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
};

struct AnimatorState {
    std::string name;
    float duration = 1;
    bool loop = true;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorController {
    enum class ParameterType { Trigger, Bool, Int, Float };
    std::map<std::string, ParameterType> parameters;
    std::string entry;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;

    const AnimatorState* FindState(std::string_view name) const;
    // Loaded once per path; nullptr (logged) when missing or malformed.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
};

class Animator : public Component {
public:
    std::string controller;  // resource path of the controller
    float speed = 1;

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
    float NormalizedTime() const;
    float StateTime() const { return _time; }

    // Applies pending transitions without advancing time (Update does both).
    void Evaluate();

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

    mutable std::shared_ptr<const AnimatorController> _controller;
    mutable std::string _loadedPath;
    mutable std::string _state;
    float _time = 0;
    std::map<std::string, float> _values;  // bools and ints are stored as floats
    std::map<std::string, bool> _triggers;
};

}  // namespace engine
