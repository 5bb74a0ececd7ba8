/*
 * Puts the public tween handles and factories on top of one manager that holds the nodes. A
 * factory creates a node with a duration and an ease, attaches a value plugin, sequence data or
 * neither, and returns a handle to it. Handle methods resolve that handle again on each call, and
 * do nothing or return an empty value when no node comes back. Timing setters also refuse a node
 * that has a parent, since its sequence drives it. Calls by id or link become predicates that the
 * manager runs over its nodes.
 */
#include "engine/tween/Tween.h"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <string>

#include "engine/SessionState.h"
#include "engine/tween/TweenEffects.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenValue.h"

namespace engine {

using tween_detail::Manager;
using tween_detail::Node;

namespace {

Manager& M() { return Manager::Get(); }

// The node behind a handle that may still be configured: timing settings belong to the sequence
// once the node is inside one.
Node* ForTiming(tween_detail::Handle handle, const char* what) {
    Node* node = M().Resolve(handle);
    // Returning null for a child sends a refused setter down the same path as a gone handle, so
    // call chains carry on unchanged.
    if (node && node->parent) {
        spdlog::warn("Tween: {} is ignored on a tween inside a sequence", what);
        return nullptr;
    }
    return node;
}

Node& NewNode(float duration, Ease ease) {
    Node& node = M().Create();
    // The argument order matters: std::max returns its first argument when the comparison is
    // false, so a NaN duration becomes 0 just as a negative one does.
    node.duration = std::max(0.0f, duration);
    node.ease.ease = ease;
    return node;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Handles

bool Tween::IsActive() const {
    Node* node = M().Resolve(_handle);
    // A node can still resolve after its linked object has died, until the manager discards it, so
    // the link is checked as well.
    return node && !node->LinkLost();
}

bool Tween::IsPlaying() const {
    Node* node = M().Resolve(_handle);
    if (!node || node->LinkLost() || node->complete) return false;
    // Pausing a sequence sets no flag on its children, so the walk goes up through all parents: a
    // child with its own flag clear still reads as not playing under a paused sequence.
    for (Node* n = node; n; n = n->parent) {
        if (n->paused) return false;
    }
    return true;
}

void Tween::Kill(bool complete) {
    Node* node = M().Resolve(_handle);
    if (!node) return;
    // Must cover both steps below: Complete can run callbacks that kill this very node, and
    // node->killed is read afterwards.
    Manager::Scope scope(M());
    if (complete && !node->parent) M().Complete(*node);
    // Completing may already have killed the node, and the test prevents a second kill. The last
    // argument tells the manager whether a linked object is gone.
    if (!node->killed) M().Kill(*node, node->LinkLost());
}

void Tween::Complete() {
    if (Node* node = M().Resolve(_handle)) M().Complete(*node);
}

void Tween::Pause() {
    // A plain flag, not a counter: after two calls to Pause, one Play resumes.
    if (Node* node = M().Resolve(_handle)) node->paused = true;
}

void Tween::Play() {
    if (Node* node = M().Resolve(_handle)) node->paused = false;
}

float Tween::Elapsed(bool includeLoops) const {
    Node* node = M().Resolve(_handle);
    // Time spent in the delay is not counted; the result stays 0 until the tween has started.
    if (!node || !node->started) return 0.0f;
    return includeLoops ? node->Position() : node->loopTime;
}

float Tween::Duration(bool includeLoops) const {
    Node* node = M().Resolve(_handle);
    if (!node) return 0.0f;
    return includeLoops ? node->TotalDuration() : node->duration;
}

int Tween::CompletedLoops() const {
    Node* node = M().Resolve(_handle);
    if (!node) return 0;
    // The last loop is added from the complete flag: a stored count of 2 on a complete tween reads
    // as 3.
    return node->completedLoops + (node->complete ? 1 : 0);
}

Tween& Tween::SetEase(Ease ease) {
    // Checked before the handle is resolved, so a bad value throws even on a gone handle.
    if (!IsValidEase(ease))
        throw std::out_of_range("Ease value out of range: " + std::to_string(static_cast<int>(ease)));
    // Replaces the whole ease value, so a shape given by an earlier call is dropped too. The false
    // marks the two numbers as not set by the caller.
    if (Node* node = M().Resolve(_handle)) node->ease = {ease, false, 0.0f, 0.0f};
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (!IsValidEase(ease))
        throw std::out_of_range("Ease value out of range: " + std::to_string(static_cast<int>(ease)));
    if (Node* node = M().Resolve(_handle)) node->ease = {ease, true, overshootOrAmplitude, period};
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (Node* node = ForTiming(_handle, "SetDelay")) node->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Node* node = ForTiming(_handle, "SetLoops")) {
        // Any negative count becomes -1 and 0 becomes 1: -5 gives -1, 0 gives 1, 3 stays 3.
        node->loops = loops < 0 ? -1 : std::max(loops, 1);
        node->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(UpdateClock clock) {
    if (Node* node = ForTiming(_handle, "SetUpdate")) node->clock = clock;
    return *this;
}

Tween& Tween::SetId(std::string_view id) {
    if (Node* node = M().Resolve(_handle)) {
        // Copies the text, so the caller's string need not outlive this call. The string and
        // integer ids are separate, and a tween may carry both.
        node->stringId.assign(id);
        node->hasStringId = true;
    }
    return *this;
}

Tween& Tween::SetId(std::int64_t id) {
    if (Node* node = M().Resolve(_handle)) {
        node->intId = id;
        // The number alone cannot show whether it was set. The matchers test this flag first, so a
        // tween without an integer id never matches, whatever number is asked for.
        node->hasIntId = true;
    }
    return *this;
}

Tween& Tween::SetLink(const Object& owner) { return SetLink(owner.Life()); }

Tween& Tween::SetLink(std::weak_ptr<LifeToken> life) {
    if (Node* node = M().Resolve(_handle)) {
        // Replaces the first link only and leaves a second one alone. Being weak, the link does
        // not keep the token alive.
        node->link = std::move(life);
        node->hasLink = true;
    }
    return *this;
}

Tween& Tween::AlsoLink(const Object& other) {
    Node* node = M().Resolve(_handle);
    if (!node) return *this;
    // With no first link yet, the object takes the first place, so call SetLink before AlsoLink:
    // AlsoLink(a) followed by SetLink(b) leaves only b linked.
    if (!node->hasLink) return SetLink(other);
    node->secondLink = other.Life();
    node->hasSecondLink = true;
    return *this;
}

namespace {
// The pointer to member picks the slot, so the five setters share one body. On a gone handle the
// callback is simply dropped.
Tween& SetCallback(Tween& self, tween_detail::Handle handle, TweenCallback Node::*slot,
                   TweenCallback callback) {
    if (Node* node = M().Resolve(handle)) node->*slot = std::move(callback);
    return self;
}
}  // namespace

Tween& Tween::OnStart(TweenCallback c) { return SetCallback(*this, _handle, &Node::onStart, std::move(c)); }
Tween& Tween::OnUpdate(TweenCallback c) { return SetCallback(*this, _handle, &Node::onUpdate, std::move(c)); }
Tween& Tween::OnStepComplete(TweenCallback c) {
    return SetCallback(*this, _handle, &Node::onStepComplete, std::move(c));
}
Tween& Tween::OnComplete(TweenCallback c) {
    return SetCallback(*this, _handle, &Node::onComplete, std::move(c));
}
Tween& Tween::OnKill(TweenCallback c) { return SetCallback(*this, _handle, &Node::onKill, std::move(c)); }

// ---------------------------------------------------------------------------------------------
// Sequences

namespace {
Node* SequenceNode(tween_detail::Handle handle) {
    Node* node = M().Resolve(handle);
    // The sequence data is what marks a node as a sequence; an ordinary tween's node gives null
    // here, like a gone handle.
    return node && node->seq ? node : nullptr;
}
}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    Node* seq = SequenceNode(_handle);
    Node* child = M().Resolve(tween._handle);
    // The current end of the timeline is the child's start: on a sequence 1.5 s long it goes in at
    // 1.5. If either handle is gone, nothing is added.
    if (seq && child) M().AddToSequence(*seq, *child, seq->duration, false);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    Node* seq = SequenceNode(_handle);
    Node* child = M().Resolve(tween._handle);
    // The true asks the manager to take the place from the last tween added, so the 0 is not a
    // request for the start of the timeline.
    if (seq && child) M().AddToSequence(*seq, *child, 0.0f, true);
    return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    Node* seq = SequenceNode(_handle);
    Node* child = M().Resolve(tween._handle);
    if (seq && child) M().AddToSequence(*seq, *child, atTime, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (Node* seq = SequenceNode(_handle)) M().AppendInterval(*seq, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (Node* seq = SequenceNode(_handle)) M().PrependInterval(*seq, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    // The end is read at this call: on a timeline of 2 s the callback goes at 2, so add whatever
    // must play before it first.
    if (Node* seq = SequenceNode(_handle))
        M().AddCallbackToSequence(*seq, seq->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, TweenCallback callback) {
    if (Node* seq = SequenceNode(_handle)) M().AddCallbackToSequence(*seq, atTime, std::move(callback));
    return *this;
}

// ---------------------------------------------------------------------------------------------
// The manager's interface

void Tweens::Update(UpdateClock clock, float dt) { M().Update(clock, dt); }

template <class T>
requires tween_detail::IS_TWEENABLE<T> Tween Tweens::Make(Getter<T> getter, Setter<T> setter, T from, T to,
                                                          float duration, bool hasFrom) {
    // The default ease is copied into the node now, so changing it later leaves existing tweens as
    // they are.
    Node& node = NewNode(duration, defaultEase);
    // from counts only when hasFrom is true. To passes an empty value and false, and the plugin
    // then relies on the getter; FromTo passes true with an empty getter.
    node.plugin = std::make_unique<tween_detail::ValuePlugin<T>>(std::move(getter), std::move(setter), from,
                                                                 to, hasFrom);
    return Tween(M().HandleOf(node));
}

// Make is defined only in this source file, so each type that IS_TWEENABLE accepts needs a line
// here. A type added there alone would compile in callers but fail to link.
template Tween Tweens::Make<float>(Getter<float>, Setter<float>, float, float, float, bool);
template Tween Tweens::Make<int>(Getter<int>, Setter<int>, int, int, float, bool);
template Tween Tweens::Make<Vec2>(Getter<Vec2>, Setter<Vec2>, Vec2, Vec2, float, bool);
template Tween Tweens::Make<Vec3>(Getter<Vec3>, Setter<Vec3>, Vec3, Vec3, float, bool);
template Tween Tweens::Make<Color>(Getter<Color>, Setter<Color>, Color, Color, float, bool);
template Tween Tweens::Make<Quat>(Getter<Quat>, Setter<Quat>, Quat, Quat, float, bool);

// With neither a plugin nor sequence data the node has no value to write; only its time and
// callbacks matter.
Tween Tweens::Wait(float duration) { return Tween(M().HandleOf(NewNode(duration, defaultEase))); }

Tween Tweens::DelayedCall(float delay, TweenCallback callback) {
    Node& node = NewNode(0.0f, defaultEase);
    node.delay = std::max(0.0f, delay);
    // The callback takes the ordinary OnComplete slot, so calling OnComplete on the returned
    // handle replaces it.
    node.onComplete = std::move(callback);
    return Tween(M().HandleOf(node));
}

Tween Tweens::Punch(Getter<Vec3> getter, Setter<Vec3> setter, Vec3 punch, float duration, int vibrato,
                    float elasticity) {
    // OutQuad is fixed here, so defaultEase has no effect on punches or shakes.
    Node& node = NewNode(duration, Ease::OutQuad);
    auto offsets = tween_detail::PunchOffsets(punch, tween_detail::SwingCount(vibrato, duration), elasticity);
    node.plugin = std::make_unique<tween_detail::OffsetTrackPlugin>(std::move(getter), std::move(setter),
                                                                    std::move(offsets));
    return Tween(M().HandleOf(node));
}

Tween Tweens::Shake(Getter<Vec3> getter, Setter<Vec3> setter, Vec3 strength, float duration, int vibrato,
                    float randomness, bool fadeOut) {
    Node& node = NewNode(duration, Ease::OutQuad);
    // The whole track is worked out at creation, not during updates, while the getter is only
    // handed on and not called here.
    auto offsets = tween_detail::ShakeOffsets(strength, tween_detail::SwingCount(vibrato, duration),
                                              randomness, fadeOut);
    node.plugin = std::make_unique<tween_detail::OffsetTrackPlugin>(std::move(getter), std::move(setter),
                                                                    std::move(offsets));
    return Tween(M().HandleOf(node));
}

Tween Tweens::ShakeRotation(Getter<Quat> getter, Setter<Quat> setter, Vec3 strength, float duration,
                            int vibrato, float randomness, bool fadeOut) {
    Node& node = NewNode(duration, Ease::OutQuad);
    auto offsets = tween_detail::ShakeOffsets(strength, tween_detail::SwingCount(vibrato, duration),
                                              randomness, fadeOut);
    // Same offset track as Shake, but the Quat getter and setter make the plugin treat the offsets
    // as rotations.
    node.plugin = std::make_unique<tween_detail::OffsetTrackPlugin>(std::move(getter), std::move(setter),
                                                                    std::move(offsets));
    return Tween(M().HandleOf(node));
}

Tween Tweens::Path(Setter<Vec3> setter, std::vector<Vec3> waypoints, float duration, int subdivisions) {
    Node& node = NewNode(duration, defaultEase);
    // There is no getter, so the current position is never read: the target jumps to the first
    // waypoint at the start unless it is already there.
    node.plugin = std::make_unique<tween_detail::PathPlugin>(std::move(setter), waypoints, subdivisions);
    return Tween(M().HandleOf(node));
}

Sequence Tweens::NewSequence() {
    Node& node = NewNode(0.0f, Ease::Linear);
    // Without this, SequenceNode would return null and each Append, Join or Insert would be
    // ignored. The duration starts at 0 and gives the first appended tween its place.
    node.seq = std::make_unique<tween_detail::SequenceData>();
    return Sequence(M().HandleOf(node));
}

int Tweens::Kill(std::string_view id, bool complete) {
    // The predicate holds a view, not a copy, so the caller's text must stay alive until the call
    // returns, through any callbacks it runs.
    return M().KillMatching([id](const Node& n) { return n.hasStringId && n.stringId == id; }, complete);
}

int Tweens::Kill(std::int64_t id, bool complete) {
    return M().KillMatching([id](const Node& n) { return n.hasIntId && n.intId == id; }, complete);
}

int Tweens::Complete(std::string_view id) {
    return M().CompleteMatching([id](const Node& n) { return n.hasStringId && n.stringId == id; });
}

int Tweens::Complete(std::int64_t id) {
    return M().CompleteMatching([id](const Node& n) { return n.hasIntId && n.intId == id; });
}

bool Tweens::IsTweening(std::string_view id) {
    return M().AnyMatching([id](const Node& n) { return n.hasStringId && n.stringId == id; });
}

bool Tweens::IsTweening(std::int64_t id) {
    return M().AnyMatching([id](const Node& n) { return n.hasIntId && n.intId == id; });
}

int Tweens::KillByLink(const Object& owner, bool complete) {
    std::weak_ptr<LifeToken> life = owner.Life();
    if (life.expired()) return 0;  // its tweens go silently at their next update
    // Two weak pointers have the same owner when neither orders before the other. This needs no
    // lock and works even on links that have expired.
    auto same = [&life](const std::weak_ptr<LifeToken>& link) {
        return !link.owner_before(life) && !life.owner_before(link);
    };
    return M().KillMatching(
        [&same](const Node& n) { return (n.hasLink && same(n.link)) || (n.hasSecondLink && same(n.secondLink)); },
        complete);
}

int Tweens::KillAll(bool complete) {
    return M().KillMatching([](const Node&) { return true; }, complete);
}

int Tweens::ActiveCount() { return M().ActiveCount(); }

void Tweens::Reset() { M().Reset(); }

namespace {
// Registers at static initialisation. Reset leaves defaultEase alone, so it is restored
// separately; keep the value equal to the initialiser in the class, or a later session would start
// with another ease than the first.
const SessionState::Member tweenState("Tweens", SessionState::Stage::Engine, [] {
    Tweens::Reset();
    Tweens::defaultEase = Ease::OutQuad;
});
}  // namespace

}  // namespace engine
