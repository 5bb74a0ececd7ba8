#pragma once
// Internal: the tween manager, its tween nodes and the time model. Not for game code; include
// engine/tween/Tween.h instead.
//
// Time model. A node has a start delay, then `loops` loops of `duration` seconds each. Its state
// is (completedLoops, loopTime) rather than one running total, so a tween looping for ever keeps
// its precision. A top-level node is advanced by Update; a child of a sequence is moved to a
// position on its own timeline by its sequence (forward with callbacks, backward for a yoyo
// sequence with values only).
//
// Safety. Nothing is freed while a callback runs: a kill only marks the node (and its children)
// and queues a top-level node for the sweep, which runs when the outermost public call returns.
// Every step re-checks its node after each callback and stops when the node was killed, lost its
// link, or was jumped to its end by someone else (its `epoch` changed).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::tween_detail {

// The shape of a tween's ease.
struct EaseShape {
    Ease ease = Ease::Linear;
    bool custom = false;  // false: the ease's defaults
    float overshootOrAmplitude = 0.0f;
    float period = 0.0f;

    float operator()(float t) const {
        return custom ? EaseValue(ease, t, overshootOrAmplitude, period) : EaseValue(ease, t);
    }
};

// What a tween animates. `Apply` gets the linear progress of the current loop (already mirrored
// on the way back of a yoyo) and, for incremental loops, how many loops lie behind it.
class Plugin {
public:
    virtual ~Plugin() = default;
    // Reads the start value(s); called once, when the tween starts.
    virtual void Capture() {}
    virtual void Apply(float t, const EaseShape& ease, int cycle) = 0;
};

struct Node;

struct SequenceItem {
    float offset = 0.0f;
    Node* child = nullptr;   // a tween or sequence, or
    TweenCallback callback;  // a callback at `offset`
    bool fired = false;      // the callback has run in the current pass
};

struct SequenceData {
    std::vector<SequenceItem> items;  // sorted by offset when the sequence starts
    float lastInsert = 0.0f;          // where Join puts the next tween
    float lastDriven = 0.0f;          // the timeline position last applied
};

struct Node {
    std::uint32_t index = 0;
    std::uint32_t generation = 1;
    std::uint32_t epoch = 0;  // bumped when the node is jumped to its end from outside

    bool live = false;     // in use (not in the free list)
    bool killed = false;   // discarded; freed at the next sweep
    bool started = false;  // the delay is over and the start values are read
    bool complete = false;
    bool paused = false;
    bool hasLink = false;
    bool hasSecondLink = false;
    bool hasStringId = false;
    bool hasIntId = false;

    UpdateClock clock = UpdateClock::Frame;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // -1: for ever
    int completedLoops = 0;
    float delay = 0.0f;
    float delayElapsed = 0.0f;
    float duration = 0.0f;
    float loopTime = 0.0f;
    EaseShape ease;

    std::string stringId;
    std::int64_t intId = 0;
    std::weak_ptr<LifeToken> link;
    std::weak_ptr<LifeToken> secondLink;  // the tween ends with either object

    TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;

    Node* parent = nullptr;             // the sequence driving this node
    std::unique_ptr<Plugin> plugin;     // a tween, or
    std::unique_ptr<SequenceData> seq;  // a sequence

    bool Infinite() const { return loops < 0; }
    // Length of all loops; children of sequences never loop for ever.
    float TotalDuration() const;
    float Position() const;
    bool LinkLost() const { return (hasLink && link.expired()) || (hasSecondLink && secondLink.expired()); }
};

class Manager {
public:
    static Manager& Get();

    Node& Create();
    // The live, not killed node behind a handle, or nullptr.
    Node* Resolve(Handle handle) const;
    Handle HandleOf(const Node& node) const { return {node.index, node.generation}; }

    void Update(UpdateClock clock, float dt);
    // Jumps a top-level node to its end and completes it (then discards it).
    void Complete(Node& node);
    // Discards a node; runs OnKill (its own and its children's) unless `silent`.
    void Kill(Node& node, bool silent);
    // Completes (when asked) and kills every top-level node that `match` accepts.
    template <class Match>
    int KillMatching(Match match, bool complete);
    template <class Match>
    int CompleteMatching(Match match);
    template <class Match>
    bool AnyMatching(Match match) const;
    int ActiveCount() const;
    void Reset();

    // Sequence building; false (with a warning) when `child` cannot join.
    bool AddToSequence(Node& sequence, Node& child, float atTime, bool isJoin);
    bool AddCallbackToSequence(Node& sequence, float atTime, TweenCallback callback);
    bool PrependInterval(Node& sequence, float seconds);
    bool AppendInterval(Node& sequence, float seconds);

    // Keeps nodes alive while callbacks run; the outermost scope sweeps.
    class Scope {
    public:
        explicit Scope(Manager& m) : _m(m) { ++_m._depth; }
        ~Scope() {
            if (--_m._depth == 0) _m.Sweep();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Manager& _m;
    };

private:
    // Runs one callback slot of `node`; false when the node must stop (see Stopped).
    bool Fire(Node& node, TweenCallback Node::*slot, std::uint32_t epoch);
    bool Stopped(Node& node, std::uint32_t epoch);
    void Advance(Node& node, float dt);
    void Start(Node& node);
    // Moves a started node forward by `dt` (or to its very end); runs its callbacks.
    void Step(Node& node, float dt, bool toEnd);
    // Writes the node's value at its current (completedLoops, loopTime).
    void ApplyCurrent(Node& node);
    // Writes the value at linear progress `t` of the current loop (mirrored on a yoyo's way
    // back); `rewinding` moves a sequence's children back without callbacks.
    void ApplyAt(Node& node, float t, bool rewinding);
    void DriveSequence(Node& node, float position, bool backward);
    void MoveChildTo(Node& child, float position);
    void SetChildBackTo(Node& child, float position);
    void Rewind(Node& node);
    void MarkKilled(Node& node, bool silent);
    void Free(Node& node);
    void Sweep();

    std::vector<std::unique_ptr<Node>> _nodes;
    std::vector<std::uint32_t> _freeSlots;
    std::vector<Node*> _active;     // top-level nodes in creation order (may hold killed ones)
    std::vector<Node*> _graveyard;  // killed top-level nodes waiting for the sweep
    int _depth = 0;
    bool _updating = false;
    bool _sweeping = false;
    bool _nestedSinceSweep = false;  // `_active` holds children that joined a sequence
};

// Top-level nodes accepted by `match`, listed before any is acted on so that tweens created by
// the callbacks are left alone.
template <class Match>
int Manager::KillMatching(Match match, bool complete) {
    Scope scope(*this);
    int count = 0;
    std::size_t n = _active.size();
    for (std::size_t i = 0; i < n; ++i) {
        Node* node = _active[i];
        if (node->killed || node->parent || !match(*node)) continue;
        if (node->LinkLost()) {
            Kill(*node, true);
            continue;
        }
        ++count;
        if (complete) Complete(*node);
        if (!node->killed) Kill(*node, false);
    }
    return count;
}

template <class Match>
int Manager::CompleteMatching(Match match) {
    Scope scope(*this);
    int count = 0;
    std::size_t n = _active.size();
    for (std::size_t i = 0; i < n; ++i) {
        Node* node = _active[i];
        if (node->killed || node->complete || node->parent || !match(*node)) continue;
        if (node->LinkLost()) {
            Kill(*node, true);
            continue;
        }
        ++count;
        Complete(*node);
    }
    return count;
}

template <class Match>
bool Manager::AnyMatching(Match match) const {
    for (const Node* node : _active) {
        if (!node->killed && !node->complete && !node->parent && !node->LinkLost() && match(*node))
            return true;
    }
    return false;
}

}  // namespace engine::tween_detail
