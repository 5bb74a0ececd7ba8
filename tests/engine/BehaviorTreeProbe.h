#pragma once
// A task for testing the behaviour-tree runtime: it answers its updates from a script ("RRS":
// Running, Running, then Success for good) and writes what the tree does with it to one log:
// "aS" / "aF" / "aR" updated and "a~" aborted while running; with `lifecycle` also "a+" started,
// "a-" ended, "a.awake", "a.complete" and "a.reset".
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/bt/BehaviorTree.h"
#include "engine/bt/TaskRegistry.h"

namespace bttest {

inline std::vector<std::string> g_log;

// The log as one line, entries separated by spaces.
inline std::string Log() {
    std::string out;
    for (const auto& e : g_log) out += (out.empty() ? "" : " ") + e;
    return out;
}

class Probe : public engine::bt::Action {
public:
    std::string label = "p";
    std::string script = "S";
    bool lifecycle = false;  // log every lifecycle call, not only updates and aborts
    engine::bt::Shared<int> count{0};  // raised by one on every update
    engine::Ref<engine::SceneObject> partner;

    int updates = 0;

    void OnAwake() override {
        if (lifecycle) g_log.push_back(label + ".awake");
    }
    void OnStart() override {
        if (lifecycle) g_log.push_back(label + "+");
    }
    engine::bt::TaskStatus OnUpdate() override {
        char c = script.empty() ? 'S' : script[std::min<std::size_t>(static_cast<std::size_t>(updates), script.size() - 1)];
        ++updates;
        count.Set(count.Get() + 1);
        _last = c == 'R' ? engine::bt::TaskStatus::Running
                : c == 'F' ? engine::bt::TaskStatus::Failure
                           : engine::bt::TaskStatus::Success;
        g_log.push_back(label + c);
        return _last;
    }
    void OnEnd() override {
        if (_last == engine::bt::TaskStatus::Running)
            g_log.push_back(label + "~");
        else if (lifecycle)
            g_log.push_back(label + "-");
    }
    void OnBehaviorComplete() override {
        if (lifecycle) g_log.push_back(label + ".complete");
    }
    void OnReset() override {
        if (lifecycle) g_log.push_back(label + ".reset");
        script = "S";
        count = engine::bt::Shared<int>(0);
    }

    static void Register() {
        engine::bt::TaskRegistry::Get()
            .Add<Probe>("Probe")
            .Field("label", &Probe::label)
            .Field("script", &Probe::script)
            .Field("lifecycle", &Probe::lifecycle)
            .Field("count", &Probe::count)
            .Field("partner", &Probe::partner);
    }

private:
    engine::bt::TaskStatus _last = engine::bt::TaskStatus::Inactive;
};

// A tree from JSON text, built without a scene.
inline std::unique_ptr<engine::bt::BehaviorTree> TreeFrom(const std::string& text,
                                                         engine::bt::TreeBuildContext::Resolver resolver = {}) {
    auto definition = std::make_shared<engine::bt::TreeDefinition>(
        engine::bt::ParseTree(engine::data::Json::parse(text), "test.tree.json"));
    return std::make_unique<engine::bt::BehaviorTree>(definition, std::move(resolver));
}

// "Sequence/Probe[1]"-style shorthand for a probe node.
inline std::string P(const std::string& label, const std::string& script) {
    return R"({"task": "Probe", "fields": {"label": ")" + label + R"(", "script": ")" + script + R"("}})";
}

}  // namespace bttest
