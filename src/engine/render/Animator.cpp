/*
 * Runs a state machine read from JSON and turns its current state into a pose. Game code sets
 * parameters and triggers; `Update` evaluates transitions, advances the time and evaluates again.
 * The pose is computed only when `Pose` asks for it and is cached until time or state changes. A
 * transition keeps the pose it left and eases from it into the new state's motion. The public
 * methods that need the controller load it on first use through `EnsureController`, which also
 * notices a changed `controller` path.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/data/Assets.h"

namespace engine {

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

namespace {

// A blend time in seconds, or -1 (the default) when absent or not a usable number.
float ReadBlend(const data::Json& j, bool& ok) {
    // An absent blend is normal and leaves `ok` alone; a negative or non-numeric one clears it, so
    // that the loader can warn once for the whole file.
    if (!j.contains("blend")) return -1;
    const auto& b = j["blend"];
    if (b.is_number() && b.get<float>() >= 0) return b.get<float>();
    ok = false;
    return -1;
}

// Returns false when the target or any condition is malformed, and the caller then drops the whole
// transition. Skipping just the bad condition would let the transition fire more easily than its
// data says.
bool ReadTransition(const data::Json& j, AnimatorTransition& t, bool& blendOk) {
    if (!j.is_object() || !j.contains("to") || !j["to"].is_string()) return false;
    t.to = j["to"].get<std::string>();
    t.blend = ReadBlend(j, blendOk);
    if (j.contains("exitTime") && j["exitTime"].is_number()) {
        t.hasExitTime = true;
        t.exitTime = j["exitTime"].get<float>();
    }
    if (j.contains("conditions") && j["conditions"].is_array()) {
        for (const auto& c : j["conditions"]) {
            if (!c.contains("parameter") || !c["parameter"].is_string()) return false;
            AnimatorCondition cond;
            cond.parameter = c["parameter"].get<std::string>();
            // A condition without a mode tests a trigger.
            std::string mode = c.value("mode", "trigger");
            static const std::map<std::string, AnimatorCondition::Mode> MODES{
                {"trigger", AnimatorCondition::Mode::Trigger}, {"if", AnimatorCondition::Mode::If},
                {"ifNot", AnimatorCondition::Mode::IfNot},     {"equals", AnimatorCondition::Mode::Equals},
                {"notEqual", AnimatorCondition::Mode::NotEqual}, {"greater", AnimatorCondition::Mode::Greater},
                {"less", AnimatorCondition::Mode::Less}};
            auto it = MODES.find(mode);
            if (it == MODES.end()) return false;
            cond.mode = it->second;
            if (c.contains("threshold") && c["threshold"].is_number()) cond.threshold = c["threshold"].get<float>();
            t.conditions.push_back(cond);
        }
    }
    return true;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    // Keyed by the content folder too, so pointing the assets elsewhere never serves a
    // controller read from the old folder.
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    std::string key = Assets::Get().ContentRoot().string() + '|' + path;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto json = Assets::Get().LoadResource(path);
    std::shared_ptr<AnimatorController> c;
    // When the resource cannot be loaded, `c` stays null and is cached as well, so the same path
    // is not read again under the same content root.
    if (json) {
        c = std::make_shared<AnimatorController>();
        const data::Json& j = *json;
        bool ok = true;
        bool blendsOk = true;
        if (j.contains("parameters") && j["parameters"].is_array())
            for (const auto& p : j["parameters"]) {
                std::string type = p.value("type", "trigger");
                // A missing or unknown type counts as a trigger.
                ParameterType t = type == "bool" ? ParameterType::Bool
                                  : type == "int" ? ParameterType::Int
                                  : type == "float" ? ParameterType::Float
                                                    : ParameterType::Trigger;
                if (p.contains("name") && p["name"].is_string()) c->parameters[p["name"].get<std::string>()] = t;
            }
        if (j.contains("states") && j["states"].is_array())
            for (const auto& s : j["states"]) {
                AnimatorState st;
                // A state without a name could never be the target of a transition, so it is left
                // out and the others are still read.
                if (!s.contains("name") || !s["name"].is_string()) {
                    ok = false;
                    continue;
                }
                st.name = s["name"].get<std::string>();
                st.duration = s.value("duration", 1.0f);
                st.loop = s.value("loop", true);
                st.blend = ReadBlend(s, blendsOk);
                if (s.contains("motion")) {
                    AnimatorMotion motion;
                    std::string error;
                    if (AnimatorMotion::Read(s["motion"], motion, error)) {
                        motion.Prepare(st.loop);
                        st.motion = std::move(motion);
                    } else {
                        spdlog::warn("animator controller '{}' state '{}': {}; the state has no motion", path,
                                     st.name, error);
                    }
                }
                if (s.contains("transitions"))
                    for (const auto& t : s["transitions"]) {
                        AnimatorTransition tr;
                        if (ReadTransition(t, tr, blendsOk))
                            st.transitions.push_back(tr);
                        else
                            ok = false;
                    }
                c->states.push_back(st);
            }
        if (j.contains("anyState"))
            for (const auto& t : j["anyState"]) {
                AnimatorTransition tr;
                if (ReadTransition(t, tr, blendsOk))
                    c->anyState.push_back(tr);
                else
                    ok = false;
            }
        // Without an entry the first state that was read is the start.
        c->entry = j.value("entry", c->states.empty() ? std::string() : c->states.front().name);
        if (!ok) spdlog::warn("animator controller '{}' has malformed states or transitions; they are skipped", path);
        if (!blendsOk)
            spdlog::warn("animator controller '{}' has a \"blend\" below 0 or not a number; default used",
                         path);
    }
    cache[key] = c;
    return c;
}

int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (char ch : name) {
        // The cast to unsigned char keeps bytes above 127 from being sign-extended, so the hash is
        // the same whether char is signed or not.
        h ^= static_cast<unsigned char>(ch);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::EnsureController() const {
    // The path is remembered before loading, so a controller that fails to load is not tried again
    // on each call. A changed path starts at the new controller's entry state, with no blend and
    // no cached pose.
    if (_loadedPath == controller) return;
    _loadedPath = controller;
    _controller = controller.empty() ? nullptr : AnimatorController::Load(controller);
    _state = _controller ? _controller->entry : std::string();
    _blendDuration = 0;
    _poseValid = false;
}

void Animator::Awake() { EnsureController(); }

bool Animator::Known(const std::string& name) const {
    EnsureController();
    if (!_controller) return true;  // without a controller every name is accepted and kept
    if (_controller->parameters.count(name)) return true;
    spdlog::warn("Parameter '{}' does not exist on animator of '{}'", name, Name());
    return false;
}

// Hashes cannot be reversed, so each known name is hashed and compared, and the first match wins:
// parameters, then states, then names already set. The last two searches let ids work without a
// controller, but only for names that were set by string before. An unknown id gives null, and the
// callers then do nothing.
const std::string* Animator::NameOf(int id) const {
    EnsureController();
    if (_controller) {
        for (auto& [name, _] : _controller->parameters)
            if (StringToHash(name) == id) return &name;
        for (auto& s : _controller->states)
            if (StringToHash(s.name) == id) return &s.name;
    }
    for (auto& [name, _] : _values)
        if (StringToHash(name) == id) return &name;
    for (auto& [name, _] : _triggers)
        if (StringToHash(name) == id) return &name;
    return nullptr;
}

void Animator::SetTrigger(const std::string& name) {
    // The trigger stays set until a transition consumes it or `ResetTrigger` clears it.
    if (Known(name)) _triggers[name] = true;
}
void Animator::SetTrigger(int id) {
    if (auto* n = NameOf(id)) SetTrigger(*n);
}
void Animator::ResetTrigger(const std::string& name) { _triggers.erase(name); }
bool Animator::IsTriggerSet(const std::string& name) const {
    auto it = _triggers.find(name);
    return it != _triggers.end() && it->second;
}
void Animator::SetBool(const std::string& name, bool value) {
    // Bools, integers and floats share one map of floats, which lets `Passes` compare them all in
    // the same way.
    if (Known(name)) _values[name] = value ? 1.0f : 0.0f;
}
void Animator::SetBool(int id, bool value) {
    if (auto* n = NameOf(id)) SetBool(*n, value);
}
bool Animator::GetBool(const std::string& name) const { return GetFloat(name) != 0.0f; }
void Animator::SetInteger(const std::string& name, int value) {
    if (Known(name)) _values[name] = static_cast<float>(value);
}
void Animator::SetInteger(int id, int value) {
    if (auto* n = NameOf(id)) SetInteger(*n, value);
}
// Rounds to the nearest integer rather than cutting off, so a stored 2.6 reads as 3.
int Animator::GetInteger(const std::string& name) const { return static_cast<int>(std::lround(GetFloat(name))); }
void Animator::SetFloat(const std::string& name, float value) {
    if (Known(name)) _values[name] = value;
}
float Animator::GetFloat(const std::string& name) const {
    auto it = _values.find(name);
    // A parameter that was never set reads as 0, which is also false for `GetBool`.
    return it == _values.end() ? 0.0f : it->second;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    EnsureController();
    const AnimatorState* s = _controller ? _controller->FindState(state) : nullptr;
    // With a controller, an unknown state is refused and the current one goes on. Without one, any
    // name is kept and treated as lasting one second.
    if (_controller && !s) {
        spdlog::warn("Animator of '{}' has no state '{}'", Name(), state);
        return;
    }
    _state = state;
    // `normalizedTime` is a share of the state's duration: 0.25 of a 2 second state starts at 0.5
    // seconds.
    _time = normalizedTime * (s ? s->duration : 1.0f);
    _blendDuration = 0;  // a jump: no easing from the old pose
    _poseValid = false;
}

void Animator::Play(int stateHash, float normalizedTime) {
    if (const std::string* n = NameOf(stateHash)) Play(*n, normalizedTime);
}

float Animator::NormalizedTime() const {
    EnsureController();
    const AnimatorState* s = _controller ? _controller->FindState(_state) : nullptr;
    // A missing state or a duration that is not positive counts as 1 second, which avoids a
    // division by zero.
    float d = s && s->duration > 0 ? s->duration : 1.0f;
    return _time / d;
}

bool Animator::Passes(const AnimatorTransition& t) const {
    // The exit time is compared with the normalized time: 0.75 in a 2 second state lets the
    // transition through from 1.5 seconds on.
    if (t.hasExitTime && NormalizedTime() < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        float v = GetFloat(c.parameter);
        switch (c.mode) {
            case AnimatorCondition::Mode::Trigger:
                if (!IsTriggerSet(c.parameter)) return false;
                break;
            case AnimatorCondition::Mode::If:
                if (v == 0.0f) return false;
                break;
            case AnimatorCondition::Mode::IfNot:
                if (v != 0.0f) return false;
                break;
            case AnimatorCondition::Mode::Equals:
                if (v != c.threshold) return false;
                break;
            case AnimatorCondition::Mode::NotEqual:
                if (v == c.threshold) return false;
                break;
            case AnimatorCondition::Mode::Greater:
                if (!(v > c.threshold)) return false;
                break;
            case AnimatorCondition::Mode::Less:
                if (!(v < c.threshold)) return false;
                break;
        }
    }
    // All conditions have to hold to get here. A transition with neither conditions nor an exit
    // time never fires, as it would otherwise leave its state at once.
    return !t.conditions.empty() || t.hasExitTime;
}

void Animator::Consume(const AnimatorTransition& t) {
    // Only the triggers of the transition taken are used up; the others stay set for later hops or
    // frames.
    for (const auto& c : t.conditions)
        if (c.mode == AnimatorCondition::Mode::Trigger) _triggers.erase(c.parameter);
}

void Animator::Evaluate() {
    EnsureController();
    if (!_controller) return;
    // A few hops at most per frame, so a chain of instant transitions cannot spin for ever.
    for (int hop = 0; hop < 4; ++hop) {
        const AnimatorTransition* taken = nullptr;
        // Transitions from any state come before the state's own, and within each list the first
        // that passes wins. One that leads to the current state is passed over, so it cannot
        // restart that state again and again while its conditions hold.
        for (const auto& t : _controller->anyState)
            if (t.to != _state && Passes(t)) {
                taken = &t;
                break;
            }
        if (!taken)
            if (const AnimatorState* s = _controller->FindState(_state))
                for (const auto& t : s->transitions)
                    if (Passes(t)) {
                        taken = &t;
                        break;
                    }
        if (!taken) return;
        // The triggers are consumed before the target is looked up, so a transition to an unknown
        // state does not warn again every frame because of the same trigger.
        Consume(*taken);
        const AnimatorState* target = _controller->FindState(taken->to);
        if (!target) {
            spdlog::warn("Animator of '{}': transition to unknown state '{}'", Name(), taken->to);
            return;
        }
        Enter(*taken, *target);
    }
}

void Animator::Enter(const AnimatorTransition& via, const AnimatorState& to) {
    // Where the figure is now, perhaps itself between two states. Transitions run in the frame's
    // update, while jobs may be moving nodes, so this must not read the node for the phase: a
    // pose never asked for was never shown, and one that was shown is cached.
    _blendFrom = _poseValid ? _pose : ComputePose(false);
    // The transition's own blend comes first, then the target state's, then the default; -1 means
    // not given, while 0 is a real value and switches at once.
    _blendDuration = via.blend >= 0 ? via.blend : to.blend >= 0 ? to.blend : DEFAULT_BLEND;
    _blendElapsed = 0;
    _state = to.name;
    _time = 0;
    // The cached pose belongs to the state just left. If another hop follows in the same frame,
    // `_blendFrom` is computed afresh from this new state.
    _poseValid = false;
}

void Animator::Update() {
    // Parameters set since the last frame act before time moves on, while the pose last shown may
    // still be cached for `Enter` to blend from.
    Evaluate();
    const AnimatorState* s = _controller ? _controller->FindState(_state) : nullptr;
    _time += Time::DeltaTime() * speed;
    // Looping time wraps and keeps the remainder: in a 2 second state, 2.05 becomes 0.05.
    if (s && s->loop && s->duration > 0) _time = std::fmod(_time, s->duration);
    // A state that does not loop stops at its end, so its normalized time rests at 1 and an exit
    // time of 1 can be met.
    if (s && !s->loop && s->duration > 0 && _time > s->duration) _time = s->duration;
    // The blend runs on the same scaled time as the state, so `speed` changes both alike.
    if (_blendElapsed < _blendDuration) _blendElapsed += Time::DeltaTime() * speed;
    _poseValid = false;
    // The second pass catches exit times reached by this frame's advance, instead of leaving them
    // for the next frame.
    Evaluate();
}

namespace {

float SmoothStep(float u) {
    // Clamping keeps the weight between 0 and 1 even when the blend has run past its end. The
    // curve starts and ends flat: 0.25 gives 0.0625 * 2.5 = 0.15625.
    u = Clamp01(u);
    return u * u * (3.0f - 2.0f * u);
}

// A well-mixed 32-bit value (the final mix of MurmurHash3).
std::uint32_t Mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

}  // namespace

float Animator::CycleOffset(bool derive) const {
    // An offset of 0 or more set by hand wins; a negative one asks for a derived offset.
    if (cycleOffset >= 0) return cycleOffset;
    if (_derivedOffset < 0) {
        // The caller may not read the node here, so 0 is returned without being stored, and a
        // later call can still derive the real offset.
        if (!derive) return 0.0f;
        // Figures stand metres apart; hashing the position to the centimetre scatters their
        // phases while the same place always gives the same phase, run after run.
        Vec3 p = GetNode().Position();
        // An x of 1.234 becomes 123. Negative values pass through a signed integer first, because
        // converting a negative float straight to unsigned is undefined.
        auto x = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(p.x * 100.0f)));
        auto z = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(p.z * 100.0f)));
        std::uint32_t h = Mix(Mix(x) ^ (z + 0x9e3779b9u));
        // The top 24 bits divided by 2 to the 24th fit a float exactly, so the result cannot round
        // up to 1. It is kept from then on, so a figure that walks does not change phase.
        _derivedOffset = static_cast<float>(h >> 8) / 16777216.0f;  // [0, 1)
    }
    return _derivedOffset;
}

AnimatorPose Animator::ComputePose(bool deriveOffset) const {
    AnimatorPose pose;
    const AnimatorState* s = _controller ? _controller->FindState(_state) : nullptr;
    // A state without a motion gives the default pose, which still takes part in the blend below.
    if (s && s->motion) {
        float t = NormalizedTime();
        // Only looping states are shifted; a one-shot motion has to start at its beginning.
        if (s->loop) t += CycleOffset(deriveOffset);
        pose = s->motion->Sample(t, s->loop);
    }
    // With a blend of 0 this test fails at once, which also keeps the division away from zero.
    if (_blendElapsed < _blendDuration)
        pose = AnimatorPose::Blend(_blendFrom, pose, SmoothStep(_blendElapsed / _blendDuration));
    return pose;
}

const AnimatorPose& Animator::Pose() const {
    EnsureController();
    if (!_poseValid) {
        // Here the node may be read for the phase. The reference returned points to the cache,
        // whose content changes when the pose is next computed.
        _pose = ComputePose(true);
        _poseValid = true;
    }
    return _pose;
}

bool Animator::HasState(std::string_view name) const {
    EnsureController();
    return _controller && _controller->FindState(name) != nullptr;
}

}  // namespace engine
