/*
 * Stores playables and walks them depth first from each output's root, so a behaviour runs after
 * the ones that feed it. The graph's vector owns the nodes while the links between them are plain
 * pointers, so a source has to live as long as whatever it feeds is evaluated. Weights are only
 * stored here: the walk visits a connected input whatever its weight.
 */
#include "engine/timeline/Playable.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine::timeline {

namespace {
// A graph is a tree per output in practice; the limit only stops a cycle someone connected by
// mistake from overflowing the stack.
constexpr int MAX_GRAPH_DEPTH = 64;
}  // namespace

// A null behaviour becomes a do-nothing one, so Process and Destroy can call it without a check.
Playable::Playable(std::unique_ptr<PlayableBehaviour> behaviour, int inputCount)
    : _behaviour(behaviour ? std::move(behaviour) : std::make_unique<PlayableBehaviour>()),
      _inputs(static_cast<std::size_t>(std::max(inputCount, 0))) {}

Playable* Playable::GetInput(int port) const {
    if (port < 0 || port >= InputCount()) return nullptr;
    return _inputs[static_cast<std::size_t>(port)].source;
}

float Playable::GetInputWeight(int port) const {
    if (port < 0 || port >= InputCount()) return 0;
    return _inputs[static_cast<std::size_t>(port)].weight;
}

void Playable::SetInputWeight(int port, float weight) {
    if (port < 0 || port >= InputCount()) return;
    _inputs[static_cast<std::size_t>(port)].weight = weight;
}

PlayableGraph::~PlayableGraph() { Destroy(); }

// Each playable is its own allocation, so references handed out earlier survive the vector's
// growth. Creating one after Destroy makes the graph valid again.
Playable& PlayableGraph::Create(std::unique_ptr<PlayableBehaviour> behaviour, int inputCount) {
    _playables.push_back(std::make_unique<Playable>(std::move(behaviour), inputCount));
    _destroyed = false;
    return *_playables.back();
}

// Only the source is set; the input's weight stays as it was, 0 unless SetInputWeight changed it.
void PlayableGraph::Connect(Playable& source, Playable& destination, int port) {
    if (port < 0 || port >= destination.InputCount())
        throw std::out_of_range("playable input " + std::to_string(port) + " of " +
                                std::to_string(destination.InputCount()));
    destination._inputs[static_cast<std::size_t>(port)].source = &source;
}

void PlayableGraph::AddOutput(Playable& root, Object* binding) { _outputs.push_back(Output{&root, Ref<Object>(binding)}); }

void PlayableGraph::Evaluate(const FrameData& frame) {
    if (_destroyed) return;
    for (const Output& o : _outputs) Process(*o.root, frame, o.binding.Get(), 0);
}

void PlayableGraph::Process(Playable& p, const FrameData& frame, Object* binding, int depth) {
    // A root has depth 0, so levels 0 to 64 run and anything deeper is skipped silently.
    if (depth > MAX_GRAPH_DEPTH) return;
    for (const Playable::Input& in : p._inputs)
        if (in.source) Process(*in.source, frame, binding, depth + 1);
    p._behaviour->ProcessFrame(p, frame, binding);
}

void PlayableGraph::Destroy() {
    if (_destroyed) return;
    // Set before the callbacks, so one that calls Destroy or Evaluate on this graph returns at
    // once.
    _destroyed = true;
    for (auto it = _playables.rbegin(); it != _playables.rend(); ++it) (*it)->_behaviour->OnPlayableDestroy(**it);
    _outputs.clear();
    _playables.clear();
}

}  // namespace engine::timeline
