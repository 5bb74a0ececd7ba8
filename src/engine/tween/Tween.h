#pragma once
// Tweens: every timed effect of the game (moves, fades, fills, punches, shakes, spins, screen
// animations, timers) is a tween, a value driven from a start to an end over a duration.
//
// Concept. A tween reads its start through a getter when it starts (after its delay), then on
// every update writes start..end through a setter, shaped by an ease (Ease.h). A tween may wait a
// start delay, repeat in loops (Restart, Yoyo, Incremental; -1 loops = for ever) and carries
// callbacks: OnStart (once, when the delay is over), OnUpdate (each update that moves it),
// OnStepComplete (each finished loop), OnComplete (once, at the end) and OnKill (when it is
// discarded, also after completing). A Sequence lays tweens, intervals and callbacks out on one
// timeline; its children are driven by the sequence, never on their own, and it ends when its
// last child ends (offset + duration).
//
// Clocks. Each top-level tween runs on one clock, the frame clock (the default) or the
// physics-step clock. The engine loop calls
//     Tweens::Update(UpdateClock::Frame, frameDt)   once per frame, after the components' Update;
//     Tweens::Update(UpdateClock::Fixed, 0.02f)     once per fixed physics step.
// A tween created before or during an update is first advanced at the next update of its clock,
// so even a zero-length tween completes there and never inside the call that created it.
//
// Ownership. The manager owns every tween; a `Tween` or `Sequence` value is only a handle (slot
// and generation) that reads "gone" once the tween has completed, been killed or been dropped by
// Reset. Calls on a gone handle are no-ops and queries return their empty value. A tween linked
// to an object (SetLink) is killed silently, before it touches its target again and with no
// callback, once that object's life ends; link every tween whose getter, setter or callbacks
// capture an object that may be destroyed. A tween that touches one object and calls back into
// another (a puck moved for the game logic) is linked to both (SetLink, then AlsoLink): it goes
// with whichever goes first. Killing or completing any tween (itself, its sequence,
// others, by id) from inside any callback is safe: discarded tweens are freed only once no
// callback is running. Main thread only.
//
// Ids. Any top-level tween or sequence can carry a string id and an integer id (the game uses
// object instance ids); Kill / Complete / IsTweening by id act on top-level tweens only.
//
// Default ease. New tweens take `Tweens::defaultEase`, OutQuad unless the project changes it
// (read when a tween is created). Punches and shakes are shaped per swing with OutQuad; sequences
// run their timeline linearly.
//
// Failures. A callback that throws is logged with the tween's id and the callback's kind, and
// everything goes on as if it had returned: the tween, the other tweens and the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class UpdateClock : std::uint8_t { Frame, Fixed };

// How a tween with several loops starts its next loop: from the start again (Restart), running
// back to the start (Yoyo), or continuing from where the last one ended by the same change
// (Incremental; a Sequence treats it as Restart).
enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };

using TweenCallback = std::function<void()>;

namespace tween_detail {
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: never a tween
    friend bool operator==(const Handle&, const Handle&) = default;
};
// The argument type of a setter callable, which is also the type the tween animates.
template <class F>
struct CallableArg : CallableArg<decltype(&F::operator())> {};
template <class R, class A>
struct CallableArg<R (*)(A)> {
    using Type = std::decay_t<A>;
};
template <class C, class R, class A>
struct CallableArg<R (C::*)(A) const> {
    using Type = std::decay_t<A>;
};
template <class C, class R, class A>
struct CallableArg<R (C::*)(A)> {
    using Type = std::decay_t<A>;
};
template <class F>
using SetterValue = typename CallableArg<std::decay_t<F>>::Type;
template <class T>
inline constexpr bool IS_TWEENABLE =
    std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vec2> ||
    std::is_same_v<T, Vec3> || std::is_same_v<T, Color> || std::is_same_v<T, Quat>;
}  // namespace tween_detail

// Handle of one tween (or, through Sequence, of a sequence). A small value; copy it freely.
class Tween {
public:
    Tween() = default;

    // False once the tween has completed, been killed, or lost its linked object.
    bool IsActive() const;
    // Active and neither paused nor complete (a tween waiting out its delay is playing).
    bool IsPlaying() const;
    // Kills the tween; with `complete` it first jumps to its end, running OnUpdate,
    // OnStepComplete and OnComplete. OnKill runs in both cases. Ignored inside a sequence for
    // `complete` (the sequence owns the child's time); a plain Kill removes the child from it.
    void Kill(bool complete = false);
    // Jumps to the end and completes (see Kill). A tween looping for ever ends at the end of its
    // current loop. Ignored for a child of a sequence.
    void Complete();
    void Pause();
    void Play();

    // Time played since the delay ended; with `includeLoops` false, within the current loop.
    float Elapsed(bool includeLoops = true) const;
    // Length of one loop, or of all loops (infinite for endless loops).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    // Ease with its default shape, or with an explicit one (see EaseValue). Throws
    // std::out_of_range for a value that is not an `Ease`.
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    // Timing setters are ignored (with a warning) once the tween is part of a sequence.
    Tween& SetDelay(float seconds);
    // `loops` -1 repeats for ever; 0 counts as 1. Inside a sequence endless loops count as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUpdate(UpdateClock clock);
    Tween& SetId(std::string_view id);
    Tween& SetId(std::int64_t id);
    Tween& SetLink(const Object& owner);
    Tween& SetLink(std::weak_ptr<LifeToken> life);
    // Ties the tween to a second object as well (replacing an earlier second one); without a
    // first link it is the first. The tween is lost once either object's life ends.
    Tween& AlsoLink(const Object& other);

    // One callable per kind; setting one replaces the previous.
    Tween& OnStart(TweenCallback callback);
    Tween& OnUpdate(TweenCallback callback);
    Tween& OnStepComplete(TweenCallback callback);
    Tween& OnComplete(TweenCallback callback);
    Tween& OnKill(TweenCallback callback);

    friend bool operator==(const Tween&, const Tween&) = default;

protected:
    explicit Tween(tween_detail::Handle handle) : _handle(handle) {}
    tween_detail::Handle _handle;
    friend class Tweens;
    friend class Sequence;
};

// A timeline of tweens, intervals and callbacks. Build it right after creating it: once it has
// started (its first update), adding to it is ignored with a warning. A tween can join one
// sequence, before it has been advanced; its own delay moves its place on the timeline.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the same time as the last tween appended, joined or inserted.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atTime, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything already there `seconds` later.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float atTime, TweenCallback callback);

    // The common setters, returning the sequence. A sequence's timeline runs linearly.
    // clang-format off
    Sequence& SetEase(Ease) = delete;
    Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type); return *this;
    }
    Sequence& SetUpdate(UpdateClock clock) { Tween::SetUpdate(clock); return *this; }
    Sequence& SetId(std::string_view id) { Tween::SetId(id); return *this; }
    Sequence& SetId(std::int64_t id) { Tween::SetId(id); return *this; }
    Sequence& SetLink(const Object& owner) { Tween::SetLink(owner); return *this; }
    Sequence& SetLink(std::weak_ptr<LifeToken> life) { Tween::SetLink(std::move(life)); return *this; }
    Sequence& AlsoLink(const Object& other) { Tween::AlsoLink(other); return *this; }
    Sequence& OnStart(TweenCallback c) { Tween::OnStart(std::move(c)); return *this; }
    Sequence& OnUpdate(TweenCallback c) { Tween::OnUpdate(std::move(c)); return *this; }
    Sequence& OnStepComplete(TweenCallback c) { Tween::OnStepComplete(std::move(c)); return *this; }
    Sequence& OnComplete(TweenCallback c) { Tween::OnComplete(std::move(c)); return *this; }
    Sequence& OnKill(TweenCallback c) { Tween::OnKill(std::move(c)); return *this; }
    // clang-format on

private:
    explicit Sequence(tween_detail::Handle handle) : Tween(handle) {}
    friend class Tweens;
};

// The tween manager's interface. Everything is static; state lives in one manager object.
class Tweens {
public:
    template <class T>
    using Getter = std::function<T()>;
    template <class T>
    using Setter = std::function<void(T)>;

    // Ease given to every new tween. OutQuad: a quick start that settles softly, the usual
    // choice for interface motion.
    static inline Ease defaultEase = Ease::OutQuad;

    // Advances every tween of `clock` by `dt` seconds (negative counts as 0). Called by the
    // engine loop only; a call from inside a tween callback is ignored with a warning.
    static void Update(UpdateClock clock, float dt);

    // Tween from the getter's value (read when the tween starts) to `end`. The animated type is
    // the setter's argument type: float, int (rounded, halves to even), Vec2, Vec3, Color or Quat
    // (shortest-way slerp).
    template <class G, class S>
    static Tween To(G&& getter, S&& setter, tween_detail::SetterValue<S> end, float duration) {
        using T = tween_detail::SetterValue<S>;
        return Make<T>(Getter<T>(std::forward<G>(getter)), Setter<T>(std::forward<S>(setter)), T{}, end,
                       duration, false);
    }
    // Tween from an explicit start value.
    template <class S>
    static Tween FromTo(S&& setter, tween_detail::SetterValue<S> from, tween_detail::SetterValue<S> to,
                        float duration) {
        using T = tween_detail::SetterValue<S>;
        return Make<T>(Getter<T>{}, Setter<T>(std::forward<S>(setter)), from, to, duration, true);
    }
    // Tween of a plain field. Link the tween to the field's owner when it can be destroyed.
    template <class T>
    static Tween To(T* field, std::type_identity_t<T> end, float duration) {
        return Make<T>([field] { return *field; }, [field](T v) { *field = v; }, T{}, end, duration, false);
    }

    // A tween that animates nothing: a timer for its callbacks (OnUpdate every update).
    static Tween Wait(float duration);
    // Calls `callback` once `delay` has passed (a zero-length tween with a delay).
    static Tween DelayedCall(float delay, TweenCallback callback);

    // Swings a position or scale away by `punch` and back, `vibrato` swings a second, the
    // back-swings scaled by `elasticity` (0: none, 1: as far the other way), fading linearly.
    // Ends exactly on the value it started from.
    static Tween Punch(Getter<Vec3> getter, Setter<Vec3> setter, Vec3 punch, float duration, int vibrato = 10,
                       float elasticity = 1.0f);
    // Shakes a position or scale in random directions up to `strength` per axis (an axis of
    // strength 0 stays still), `vibrato` shakes a second, each new direction within
    // `randomness` degrees of the opposite of the last, weakening to nothing when `fadeOut`.
    // Drawn from engine::Random when created, so a seeded run replays. Ends exactly on the start.
    static Tween Shake(Getter<Vec3> getter, Setter<Vec3> setter, Vec3 strength, float duration,
                       int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    // The same for a rotation; `strength` in degrees about the local x, y and z axes.
    static Tween ShakeRotation(Getter<Quat> getter, Setter<Quat> setter, Vec3 strength, float duration,
                               int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    // Moves a position along a Catmull-Rom curve through `waypoints` (full 3D, each segment
    // sampled `subdivisions` times), from the first waypoint to the last at an even speed along
    // the curve. Fewer than two waypoints just hold the one given (or nothing).
    static Tween Path(Setter<Vec3> setter, std::vector<Vec3> waypoints, float duration,
                      int subdivisions = 10);

    static Sequence NewSequence();

    // By id: each returns how many tweens it acted on. Kill with `complete` first jumps each to
    // its end (OnComplete runs), then discards it.
    static int Kill(std::string_view id, bool complete = false);
    static int Kill(std::int64_t id, bool complete = false);
    static int Complete(std::string_view id);
    static int Complete(std::int64_t id);
    static bool IsTweening(std::string_view id);
    static bool IsTweening(std::int64_t id);
    // Every top-level tween linked to `owner` (by either of its links).
    static int KillByLink(const Object& owner, bool complete = false);
    static int KillAll(bool complete = false);
    // Top-level tweens alive (children of sequences not counted).
    static int ActiveCount();

    // Drops every tween at once, running no callback; handles read gone. For test fixtures.
    static void Reset();

private:
    template <class T>
    requires tween_detail::IS_TWEENABLE<T>
    static Tween Make(Getter<T> getter, Setter<T> setter, T from, T to, float duration, bool hasFrom);
};

}  // namespace engine
