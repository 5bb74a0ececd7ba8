/*
 * Advances tweens and sequences through their delay, loops and callbacks, and recycles their
 * nodes. Update hands time to Advance, which starts a node once its delay is over and passes the
 * rest to Step; Step crosses loop ends, writes values through ApplyAt and fires callbacks. For a
 * sequence, ApplyAt leads to DriveSequence, which moves each child through MoveChildTo or
 * SetChildBackTo, so nesting recurses through the same functions. Kill marks nodes, and Sweep
 * frees them once the last Scope closes. Code that runs a callback must check the result of Fire
 * or Stopped before touching the node's timeline again.
 */
#include "engine/tween/TweenManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace engine::tween_detail {

namespace {

// Ten microseconds: time sums of many small steps (0.02 fifty times) land a few ulps short of
// their target; a tween reaching its end that much early is not visible, a whole frame late is.
constexpr float TIME_EPSILON = 1e-5f;
// An endless tween with a tiny duration skips whole loops beyond this many per update.
constexpr int MAX_LOOPS_PER_STEP = 1000;

// Runs a callback moved out of its slot, so that the callback may replace it, kill its node or
// re-enter the node (which then finds the slot empty instead of recursing); restores it after.
class SlotCall {
public:
    // The slot is cleared explicitly, so it reads as empty whatever state the move leaves behind.
    SlotCall(Node& node, TweenCallback Node::*slot) : _node(node), _slot(slot), _fn(std::move(node.*slot)) {
        node.*slot = nullptr;
    }
    ~SlotCall() {
        // A callback installed during the call wins; the old one goes back only into an empty
        // slot.
        if (!(_node.*_slot)) _node.*_slot = std::move(_fn);
    }
    SlotCall(const SlotCall&) = delete;
    SlotCall& operator=(const SlotCall&) = delete;
    void operator()();

private:
    Node& _node;
    TweenCallback Node::*_slot;
    TweenCallback _fn;
};

// The tween named in a failure: its own id, else the id of the sequence it runs in.
std::string Describe(const Node& node) {
    for (const Node* n = &node; n; n = n->parent) {
        if (n->hasStringId) return "'" + n->stringId + "'";
        if (n->hasIntId) return std::to_string(n->intId);
    }
    return "without an id";
}

const char* SlotName(TweenCallback Node::*slot) {
    if (slot == &Node::onStart) return "OnStart";
    if (slot == &Node::onUpdate) return "OnUpdate";
    if (slot == &Node::onStepComplete) return "OnStepComplete";
    if (slot == &Node::onComplete) return "OnComplete";
    return "OnKill";
}

// A callback that throws is logged with its tween and its kind; the tween and the rest of the
// update go on as if it had returned, so one faulty delayed call cannot end the frame.
template <class F>
void Contained(const Node& node, const char* which, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        spdlog::error("tween {} {} callback failed: {}", Describe(node), which, e.what());
    } catch (...) {
        spdlog::error("tween {} {} callback failed", Describe(node), which);
    }
}

void SlotCall::operator()() {
    Contained(_node, SlotName(_slot), _fn);
}

}  // namespace

// A loop count of 0 is treated as one loop.
float Node::TotalDuration() const {
    if (Infinite()) return std::numeric_limits<float>::infinity();
    return duration * static_cast<float>(std::max(loops, 1));
}

// Two finished loops of 1.5 s plus 0.5 s into the third give 3.5 s.
float Node::Position() const { return static_cast<float>(completedLoops) * duration + loopTime; }

Manager& Manager::Get() {
    // Never destroyed: callables held by tweens may reach back into the manager from their
    // destructors during static destruction.
    static Manager* manager = new Manager();
    return *manager;
}

// Takes a freed slot first, whose generation Free has already raised so that old handles no longer
// resolve. Nodes are allocated one by one, so references to them stay valid while `_nodes` grows.
Node& Manager::Create() {
    Node* node;
    if (!_freeSlots.empty()) {
        node = _nodes[_freeSlots.back()].get();
        _freeSlots.pop_back();
    } else {
        _nodes.push_back(std::make_unique<Node>());
        node = _nodes.back().get();
        node->index = static_cast<std::uint32_t>(_nodes.size() - 1);
    }
    node->live = true;
    _active.push_back(node);
    return *node;
}

Node* Manager::Resolve(Handle handle) const {
    // Generation 0 marks an empty handle; Free skips that number when the counter wraps.
    if (handle.generation == 0 || handle.index >= _nodes.size()) return nullptr;
    Node* node = _nodes[handle.index].get();
    if (!node->live || node->killed || node->generation != handle.generation) return nullptr;
    return node;
}

// Tells a caller to abandon its work on the node. A lost link is noticed here too, and kills the
// node without running OnKill.
bool Manager::Stopped(Node& node, std::uint32_t epoch) {
    if (node.killed || node.epoch != epoch) return true;
    if (node.LinkLost()) {
        Kill(node, true);
        return true;
    }
    return false;
}

bool Manager::Fire(Node& node, TweenCallback Node::*slot, std::uint32_t epoch) {
    if (node.*slot) {
        // The inner block ends the SlotCall, and so restores the slot, before Stopped looks at the
        // node.
        SlotCall call(node, slot);
        call();
    }
    return !Stopped(node, epoch);
}

// ---------------------------------------------------------------------------------------------
// Updating

void Manager::Update(UpdateClock clock, float dt) {
    if (_updating) {
        spdlog::warn("Tweens::Update called from inside a tween callback; ignored");
        return;
    }
    if (!(dt > 0.0f)) dt = 0.0f;  // also NaN
    // Declared before the flag, so it is destroyed after it: `_updating` is already false when the
    // sweep runs.
    Scope scope(*this);
    struct UpdatingFlag {
        bool& flag;
        explicit UpdatingFlag(bool& f) : flag(f) { flag = true; }
        ~UpdatingFlag() { flag = false; }
    } updating(_updating);

    // Tweens created by callbacks land past `count` and wait for the next update.
    std::size_t count = _active.size();
    // Goes by index because callbacks may append to `_active` and move its storage. Nothing is
    // erased meanwhile, since the open scope holds the sweep back.
    for (std::size_t i = 0; i < count; ++i) {
        Node* node = _active[i];
        if (node->killed || node->parent || node->paused || node->clock != clock) continue;
        Advance(*node, dt);
    }
}

void Manager::Advance(Node& node, float dt) {
    if (node.LinkLost()) {
        Kill(node, true);
        return;
    }
    if (!node.started) {
        node.delayElapsed += dt;
        if (node.delayElapsed < node.delay - TIME_EPSILON) return;
        // Time beyond the delay goes into the first loop: with a delay of 0.5, 0.48 elapsed and a
        // step of 0.05, the tween starts 0.03 s in.
        dt = std::max(0.0f, node.delayElapsed - node.delay);
        // Taken before OnStart runs, so that a callback which completes this node changes the
        // epoch and ends this call.
        std::uint32_t epoch = ++node.epoch;
        Start(node);
        if (!Fire(node, &Node::onStart, epoch)) return;
    }
    Step(node, dt, false);
    // Not silent, so OnKill follows OnComplete. Children of a sequence do not pass through here
    // and stay available for another pass.
    if (node.complete && !node.killed) Kill(node, false);
}

// Start values are read here rather than at creation, so changes made to the target during the
// delay count.
void Manager::Start(Node& node) {
    node.started = true;
    node.delayElapsed = node.delay;
    if (node.plugin) node.plugin->Capture();
    if (node.seq) {
        auto& items = node.seq->items;
        // A stable sort keeps items with equal offsets in the order they were added. DriveSequence
        // relies on the sorting to stop at the first item still ahead.
        std::stable_sort(items.begin(), items.end(),
                         [](const SequenceItem& a, const SequenceItem& b) { return a.offset < b.offset; });
        node.seq->lastDriven = 0.0f;
    }
}

void Manager::ApplyCurrent(Node& node) {
    // A zero-length tween goes straight to its end value, which also avoids dividing by zero.
    float t = node.duration > 0.0f ? std::min(node.loopTime / node.duration, 1.0f) : 1.0f;
    ApplyAt(node, t, false);
}

void Manager::ApplyAt(Node& node, float t, bool rewinding) {
    int loop = node.completedLoops;
    // Odd loops of a yoyo run back: in loop 1, t = 0.25 becomes 0.75. In a 4 s sequence that is
    // position 3, and as positions shrink the children are driven backward.
    bool mirrored = node.loopType == LoopType::Yoyo && loop % 2 == 1;
    float u = mirrored ? 1.0f - t : t;
    if (node.plugin) {
        int cycle = node.loopType == LoopType::Incremental ? loop : 0;
        node.plugin->Apply(u, node.ease, cycle);
    } else if (node.seq) {
        float position = u * node.duration;
        DriveSequence(node, position, rewinding || position < node.seq->lastDriven);
    }
}

// Crosses as many loop ends as `dt` covers. With 1 s loops, loopTime 0.8 and dt 0.5, the first
// loop takes 0.2 and the next one ends up at 0.3. OnStepComplete runs for each loop crossed here,
// while OnUpdate runs once, after the final value is written.
void Manager::Step(Node& node, float dt, bool toEnd) {
    // Any frame of this node further up the stack sees the new epoch and stops.
    std::uint32_t epoch = ++node.epoch;
    int crossed = 0;
    for (;;) {
        float remaining = node.duration - node.loopTime;
        if (!toEnd && dt < remaining - TIME_EPSILON) {
            node.loopTime += dt;
            ApplyCurrent(node);
            if (Stopped(node, epoch)) return;
            Fire(node, &Node::onUpdate, epoch);
            return;
        }
        // Within TIME_EPSILON of the end, `remaining` can be slightly larger than `dt`, hence the
        // clamp.
        if (!toEnd) dt = std::max(0.0f, dt - remaining);
        node.loopTime = node.duration;
        ApplyCurrent(node);
        if (Stopped(node, epoch)) return;

        // An endless node ends only on request, at the end of its current loop. A finite one asked
        // to go to its end still runs through its remaining loops.
        bool last = node.Infinite() ? toEnd : node.completedLoops + 1 >= std::max(node.loops, 1);
        if (last) {
            // Set before the callbacks, so that a Complete call from one of them returns at once.
            node.complete = true;
            if (!Fire(node, &Node::onUpdate, epoch)) return;
            if (!Fire(node, &Node::onStepComplete, epoch)) return;
            Fire(node, &Node::onComplete, epoch);
            return;
        }
        ++node.completedLoops;
        node.loopTime = 0.0f;
        if (!Fire(node, &Node::onStepComplete, epoch)) return;
        // The next pass plays forward again, so the children must be back at their start. A yoyo
        // leaves them at the end and drives them back from there.
        if (node.seq && node.loopType != LoopType::Yoyo) {
            Rewind(node);
            if (Stopped(node, epoch)) return;
        }
        if (node.Infinite()) {
            if (node.duration <= 0.0f) {  // one zero-length loop per update
                Fire(node, &Node::onUpdate, epoch);
                return;
            }
            // Drops the whole loops left in `dt` and keeps the remainder. The dropped loops are
            // neither counted nor reported to OnStepComplete.
            if (++crossed >= MAX_LOOPS_PER_STEP) dt = std::fmod(dt, node.duration);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Sequences

void Manager::DriveSequence(Node& node, float position, bool backward) {
    SequenceData& data = *node.seq;
    std::uint32_t epoch = node.epoch;
    data.lastDriven = position;
    auto& items = data.items;  // frozen once the sequence has started

    if (!backward) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            SequenceItem& item = items[i];
            if (item.offset > position) break;
            if (item.child) {
                Node& child = *item.child;
                if (child.killed || child.complete) continue;
                MoveChildTo(child, position - item.offset);
            } else if (!item.fired) {
                // Marked before the call: if the callback completes this sequence, the nested pass
                // will not run it a second time.
                item.fired = true;
                if (item.callback) Contained(node, "sequence", item.callback);
            }
            if (Stopped(node, epoch)) return;
        }
        return;
    }
    // Backward (a yoyo on its way back, or a rewind): values only, last child first.
    for (std::size_t i = items.size(); i-- > 0;) {
        SequenceItem& item = items[i];
        float relative = position - item.offset;
        if (!item.child) {
            // Moving back to or before a callback re-arms it for the next forward pass.
            if (relative <= 0.0f) item.fired = false;
            continue;
        }
        Node& child = *item.child;
        // A child that has not started has no captured start value to return to.
        if (child.killed || !child.started) continue;
        // The way back has not reached this child's end yet. For a child at offset 1 lasting 2 s,
        // position 3.5 gives 2.5 and is skipped, while position 2 puts it at 1 s.
        if (relative >= child.TotalDuration()) continue;
        SetChildBackTo(child, std::max(relative, 0.0f));
        if (Stopped(node, epoch)) return;
    }
}

// Moves a child forward to a position on its own timeline, starting it on first contact. Its delay
// needs no handling here because AddToSequence has folded it into the offset.
void Manager::MoveChildTo(Node& child, float position) {
    if (child.LinkLost()) {
        Kill(child, true);
        return;
    }
    if (!child.started) {
        std::uint32_t epoch = ++child.epoch;
        Start(child);
        if (!Fire(child, &Node::onStart, epoch)) return;
    }
    float total = child.TotalDuration();
    if (position >= total - TIME_EPSILON) {
        Step(child, 0.0f, true);
    } else {
        // The step is the difference from the child's own position, so rounding does not build up
        // over many updates. The clamp keeps a forward pass from moving the child back.
        Step(child, std::max(0.0f, position - child.Position()), false);
    }
}

void Manager::SetChildBackTo(Node& child, float position) {
    if (child.LinkLost()) {
        Kill(child, true);
        return;
    }
    // The new epoch stops any Step of this child still on the stack. Clearing `complete` lets a
    // later forward pass drive the child again.
    ++child.epoch;
    child.complete = false;
    if (child.duration > 0.0f) {
        // With three 2 s loops, position 4.5 gives loop 2 and 0.5 s. The cap keeps a rounded
        // quotient from naming a loop past the last.
        int loop = std::min(static_cast<int>(position / child.duration), std::max(child.loops, 1) - 1);
        child.completedLoops = loop;
        child.loopTime = std::min(position - static_cast<float>(loop) * child.duration, child.duration);
        ApplyAt(child, child.loopTime / child.duration, true);
    } else {
        // A zero-length child goes back to its start value when the sequence moves before it.
        child.completedLoops = 0;
        child.loopTime = 0.0f;
        ApplyAt(child, 0.0f, true);
    }
}

// Children keep `started`, so later passes reuse the start values captured in the first and do not
// run OnStart again.
void Manager::Rewind(Node& node) {
    // Restart loop of a sequence: every child back to its start, last first, callbacks re-armed.
    SequenceData& data = *node.seq;
    std::uint32_t epoch = node.epoch;
    for (std::size_t i = data.items.size(); i-- > 0;) {
        SequenceItem& item = data.items[i];
        item.fired = false;
        if (!item.child || item.child->killed || !item.child->started) continue;
        SetChildBackTo(*item.child, 0.0f);
        if (Stopped(node, epoch)) return;
    }
    data.lastDriven = 0.0f;
}

bool Manager::AddToSequence(Node& sequence, Node& child, float atTime, bool isJoin) {
    // A nested sequence takes no more items, because its parent has already counted its length.
    // With the self check below, this also rules out cycles.
    if (sequence.started || sequence.parent) {
        spdlog::warn("Tween sequence: cannot add to a sequence that has started or is nested");
        return false;
    }
    if (&sequence == &child || child.parent || child.started || child.killed) {
        spdlog::warn("Tween sequence: a tween joins one sequence, before it has been advanced");
        return false;
    }
    SequenceData& data = *sequence.seq;
    float at = isJoin ? data.lastInsert : std::max(0.0f, atTime);
    data.lastInsert = at;
    // An endless child would give the sequence an infinite length, so it is cut to one loop.
    if (child.Infinite()) child.loops = 1;
    // Added at 2 s with a 0.5 s delay, the child sits at 2.5; two 1 s loops then stretch the
    // sequence to at least 4.5.
    float offset = at + child.delay;
    child.delay = 0.0f;
    child.delayElapsed = 0.0f;
    child.parent = &sequence;
    // The child is still listed in `_active`, where Update skips it because of its parent; this
    // flag has the next sweep remove it.
    _nestedSinceSweep = true;
    data.items.push_back({offset, &child, nullptr, false});
    sequence.duration = std::max(sequence.duration, offset + child.TotalDuration());
    return true;
}

bool Manager::AddCallbackToSequence(Node& sequence, float atTime, TweenCallback callback) {
    if (sequence.started || sequence.parent) {
        spdlog::warn("Tween sequence: cannot add to a sequence that has started or is nested");
        return false;
    }
    float at = std::max(0.0f, atTime);
    sequence.seq->items.push_back({at, nullptr, std::move(callback), false});
    // Stretches the sequence so that playback reaches the callback. `lastInsert` stays, so a
    // following Join still lines up with the last tween added.
    sequence.duration = std::max(sequence.duration, at);
    return true;
}

bool Manager::AppendInterval(Node& sequence, float seconds) {
    if (sequence.started || sequence.parent) {
        spdlog::warn("Tween sequence: cannot add to a sequence that has started or is nested");
        return false;
    }
    // Only the length grows, leaving silence after the existing items.
    sequence.duration += std::max(0.0f, seconds);
    return true;
}

bool Manager::PrependInterval(Node& sequence, float seconds) {
    if (sequence.started || sequence.parent) {
        spdlog::warn("Tween sequence: cannot add to a sequence that has started or is nested");
        return false;
    }
    float shift = std::max(0.0f, seconds);
    for (auto& item : sequence.seq->items) item.offset += shift;
    // Shifted along with the items, so that a later Join still starts together with the same
    // tween.
    sequence.seq->lastInsert += shift;
    sequence.duration += shift;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Completing, killing, freeing

void Manager::Complete(Node& node) {
    if (node.killed || node.complete || node.parent) return;
    if (node.LinkLost()) {
        Kill(node, true);
        return;
    }
    Scope scope(*this);
    if (!node.started) {
        std::uint32_t epoch = ++node.epoch;
        Start(node);
        if (!Fire(node, &Node::onStart, epoch)) return;
    }
    Step(node, 0.0f, true);
    if (node.complete && !node.killed) Kill(node, false);
}

void Manager::MarkKilled(Node& node, bool silent) {
    // Set before any OnKill runs, so a Kill call on this node from inside a callback returns at
    // once. Children are marked, and report, before their sequence does.
    node.killed = true;
    if (node.seq) {
        for (auto& item : node.seq->items) {
            if (item.child && !item.child->killed) MarkKilled(*item.child, silent);
        }
    }
    if (!silent && node.onKill) {
        // Moved out for good, since a killed node has no further use for it.
        TweenCallback fn = std::move(node.onKill);
        node.onKill = nullptr;
        Contained(node, "OnKill", fn);
    }
}

void Manager::Kill(Node& node, bool silent) {
    if (node.killed) return;
    Scope scope(*this);
    // A child stays allocated until its sequence goes, so the sequence never holds a freed node.
    if (!node.parent) _graveyard.push_back(&node);
    MarkKilled(node, silent);
}

// Children go first, while the sequence still holds its item list. The raised generation makes
// existing handles to the slot stale.
void Manager::Free(Node& node) {
    if (node.seq) {
        for (auto& item : node.seq->items) {
            if (item.child) Free(*item.child);
        }
    }
    std::uint32_t index = node.index;
    std::uint32_t generation = node.generation + 1;
    if (generation == 0) generation = 1;
    // Destroying the callables may run user destructors; the node is consistent before that.
    Node old = std::move(node);
    node = Node{};
    node.index = index;
    node.generation = generation;
    _freeSlots.push_back(index);
}

void Manager::Sweep() {
    if (_sweeping) return;
    _sweeping = true;
    // Keeps scopes opened by destructors from reaching depth zero and starting another sweep. What
    // they kill lands in the graveyard and is handled by the next round of the loop.
    ++_depth;
    for (;;) {
        if (_graveyard.empty() && !_nestedSinceSweep) break;
        _nestedSinceSweep = false;
        // Must come before Free: a slot reused by a destructor would otherwise be listed twice.
        std::erase_if(_active, [](const Node* n) { return n->killed || n->parent || !n->live; });
        if (_graveyard.empty()) break;
        std::vector<Node*> dead;
        // Swapped into a local list because freeing may add to `_graveyard` during the loop below.
        dead.swap(_graveyard);
        for (Node* node : dead) Free(*node);
    }
    --_depth;
    _sweeping = false;
}

// Paused and delayed nodes count too, and a sequence counts as one whatever it holds.
int Manager::ActiveCount() const {
    int count = 0;
    for (const Node* node : _active) {
        if (!node->killed && !node->parent && node->live) ++count;
    }
    return count;
}

void Manager::Reset() {
    Scope scope(*this);
    // Silent kills run no OnKill and the scope delays the sweep, so `_active` does not change
    // under this loop.
    for (Node* node : _active) {
        if (!node->killed && !node->parent && node->live) Kill(*node, true);
    }
}

}  // namespace engine::tween_detail
