#pragma once
// Playables: the live graph a timeline is played through.
//
//   PlayableGraph graph;
//   Playable& clip = graph.Create(std::make_unique<MyClipBehaviour>(copyOfTemplate));
//   Playable& mixer = graph.Create(std::make_unique<MyMixer>(), 1);
//   graph.Connect(clip, mixer, 0);
//   graph.AddOutput(mixer, boundComponent);
//   mixer.SetInputWeight(0, 0.5f);
//   graph.Evaluate(frame);   // ProcessFrame of every playable, inputs before their mixer
//   graph.Destroy();         // OnPlayableDestroy of every playable, then they are gone
//
// A playable is a behaviour with weighted inputs. The graph owns its playables; references to
// them stay valid until the graph is destroyed. A mixer reads its inputs' weights and
// behaviours and writes the blended result to the object its output is bound to.
//
// Bound objects are held by Ref: one destroyed while the graph lives reads as nothing, so a
// mixer is handed nullptr and does nothing rather than write into freed memory. Main thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Object.h"

namespace engine::timeline {

class Playable;

// What one evaluation of the graph is about.
struct FrameData {
    double time = 0;        // the timeline's time being shown, seconds
    float deltaTime = 0;    // frame-clock time since the previous evaluation
    std::uint64_t frame = 0;  // evaluations of this graph so far, this one included
};

class PlayableBehaviour {
public:
    virtual ~PlayableBehaviour() = default;
    // Once per evaluation. `binding` is the object the graph output above this playable is bound
    // to: nullptr when there is none or it was destroyed.
    virtual void ProcessFrame(Playable&, const FrameData&, Object* /*binding*/) {}
    // Once, when the graph is destroyed, while every playable of the graph still exists.
    virtual void OnPlayableDestroy(Playable&) {}
};

class Playable {
public:
    explicit Playable(std::unique_ptr<PlayableBehaviour> behaviour, int inputCount);

    PlayableBehaviour& Behaviour() const { return *_behaviour; }
    // The behaviour as T, or nullptr when it is of another type.
    template <class T>
    T* GetBehaviour() const {
        return dynamic_cast<T*>(_behaviour.get());
    }

    int InputCount() const { return static_cast<int>(_inputs.size()); }
    // The playable connected to input `port`, or nullptr when nothing is.
    Playable* GetInput(int port) const;
    float GetInputWeight(int port) const;
    void SetInputWeight(int port, float weight);

    // Local time of this playable (a clip's time since its start), set by whoever drives it.
    double GetTime() const { return _time; }
    void SetTime(double time) { _time = time; }

private:
    friend class PlayableGraph;
    struct Input {
        Playable* source = nullptr;
        float weight = 0;
    };
    std::unique_ptr<PlayableBehaviour> _behaviour;
    std::vector<Input> _inputs;
    double _time = 0;
};

class PlayableGraph {
public:
    PlayableGraph() = default;
    ~PlayableGraph();
    PlayableGraph(const PlayableGraph&) = delete;
    PlayableGraph& operator=(const PlayableGraph&) = delete;

    // A new playable with `inputCount` empty inputs of weight 0.
    Playable& Create(std::unique_ptr<PlayableBehaviour> behaviour, int inputCount = 0);
    // Connects `source` to input `port` of `destination`. Throws std::out_of_range for a port the
    // destination does not have.
    void Connect(Playable& source, Playable& destination, int port);
    // An output: `root` is evaluated with `binding` handed to every playable under it.
    void AddOutput(Playable& root, Object* binding);

    // ProcessFrame of every output's playables, outputs in the order added, each playable after
    // its inputs. Nothing once destroyed.
    void Evaluate(const FrameData& frame);

    // Tears the graph down: OnPlayableDestroy of every playable, the last created first, then
    // every playable is freed. Calling it again does nothing.
    void Destroy();
    bool IsValid() const { return !_destroyed; }
    std::size_t PlayableCount() const { return _playables.size(); }

private:
    struct Output {
        Playable* root = nullptr;
        Ref<Object> binding;
    };
    void Process(Playable& p, const FrameData& frame, Object* binding, int depth);

    std::vector<std::unique_ptr<Playable>> _playables;
    std::vector<Output> _outputs;
    bool _destroyed = false;
};

}  // namespace engine::timeline
