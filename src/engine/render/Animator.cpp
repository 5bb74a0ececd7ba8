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

bool ReadTransition(const data::Json& j, AnimatorTransition& t) {
    if (!j.is_object() || !j.contains("to") || !j["to"].is_string()) return false;
    t.to = j["to"].get<std::string>();
    if (j.contains("exitTime") && j["exitTime"].is_number()) {
        t.hasExitTime = true;
        t.exitTime = j["exitTime"].get<float>();
    }
    if (j.contains("conditions") && j["conditions"].is_array()) {
        for (const auto& c : j["conditions"]) {
            if (!c.contains("parameter") || !c["parameter"].is_string()) return false;
            AnimatorCondition cond;
            cond.parameter = c["parameter"].get<std::string>();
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
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto json = Assets::Get().LoadResource(path);
    std::shared_ptr<AnimatorController> c;
    if (json) {
        c = std::make_shared<AnimatorController>();
        const data::Json& j = *json;
        bool ok = true;
        if (j.contains("parameters") && j["parameters"].is_array())
            for (const auto& p : j["parameters"]) {
                std::string type = p.value("type", "trigger");
                ParameterType t = type == "bool" ? ParameterType::Bool
                                  : type == "int" ? ParameterType::Int
                                  : type == "float" ? ParameterType::Float
                                                    : ParameterType::Trigger;
                if (p.contains("name") && p["name"].is_string()) c->parameters[p["name"].get<std::string>()] = t;
            }
        if (j.contains("states") && j["states"].is_array())
            for (const auto& s : j["states"]) {
                AnimatorState st;
                if (!s.contains("name") || !s["name"].is_string()) {
                    ok = false;
                    continue;
                }
                st.name = s["name"].get<std::string>();
                st.duration = s.value("duration", 1.0f);
                st.loop = s.value("loop", true);
                if (s.contains("transitions"))
                    for (const auto& t : s["transitions"]) {
                        AnimatorTransition tr;
                        if (ReadTransition(t, tr))
                            st.transitions.push_back(tr);
                        else
                            ok = false;
                    }
                c->states.push_back(st);
            }
        if (j.contains("anyState"))
            for (const auto& t : j["anyState"]) {
                AnimatorTransition tr;
                if (ReadTransition(t, tr))
                    c->anyState.push_back(tr);
                else
                    ok = false;
            }
        c->entry = j.value("entry", c->states.empty() ? std::string() : c->states.front().name);
        if (!ok) spdlog::warn("animator controller '{}' has malformed states or transitions; they are skipped", path);
    }
    cache[path] = c;
    return c;
}

int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (char ch : name) {
        h ^= static_cast<unsigned char>(ch);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::EnsureController() const {
    if (_loadedPath == controller) return;
    _loadedPath = controller;
    _controller = controller.empty() ? nullptr : AnimatorController::Load(controller);
    _state = _controller ? _controller->entry : std::string();
}

void Animator::Awake() { EnsureController(); }

bool Animator::Known(const std::string& name) const {
    EnsureController();
    if (!_controller) return true;  // without a controller every name is accepted and kept
    if (_controller->parameters.count(name)) return true;
    spdlog::warn("Parameter '{}' does not exist on animator of '{}'", name, Name());
    return false;
}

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
int Animator::GetInteger(const std::string& name) const { return static_cast<int>(std::lround(GetFloat(name))); }
void Animator::SetFloat(const std::string& name, float value) {
    if (Known(name)) _values[name] = value;
}
float Animator::GetFloat(const std::string& name) const {
    auto it = _values.find(name);
    return it == _values.end() ? 0.0f : it->second;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    EnsureController();
    const AnimatorState* s = _controller ? _controller->FindState(state) : nullptr;
    if (_controller && !s) {
        spdlog::warn("Animator of '{}' has no state '{}'", Name(), state);
        return;
    }
    _state = state;
    _time = normalizedTime * (s ? s->duration : 1.0f);
}

void Animator::Play(int stateHash, float normalizedTime) {
    if (const std::string* n = NameOf(stateHash)) Play(*n, normalizedTime);
}

float Animator::NormalizedTime() const {
    EnsureController();
    const AnimatorState* s = _controller ? _controller->FindState(_state) : nullptr;
    float d = s && s->duration > 0 ? s->duration : 1.0f;
    return _time / d;
}

bool Animator::Passes(const AnimatorTransition& t) const {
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
    return !t.conditions.empty() || t.hasExitTime;
}

void Animator::Consume(const AnimatorTransition& t) {
    for (const auto& c : t.conditions)
        if (c.mode == AnimatorCondition::Mode::Trigger) _triggers.erase(c.parameter);
}

void Animator::Evaluate() {
    EnsureController();
    if (!_controller) return;
    // A few hops at most per frame, so a chain of instant transitions cannot spin for ever.
    for (int hop = 0; hop < 4; ++hop) {
        const AnimatorTransition* taken = nullptr;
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
        Consume(*taken);
        if (!_controller->FindState(taken->to)) {
            spdlog::warn("Animator of '{}': transition to unknown state '{}'", Name(), taken->to);
            return;
        }
        _state = taken->to;
        _time = 0;
    }
}

void Animator::Update() {
    Evaluate();
    const AnimatorState* s = _controller ? _controller->FindState(_state) : nullptr;
    _time += Time::DeltaTime() * speed;
    if (s && s->loop && s->duration > 0) _time = std::fmod(_time, s->duration);
    if (s && !s->loop && s->duration > 0 && _time > s->duration) _time = s->duration;
    Evaluate();
}

}  // namespace engine
