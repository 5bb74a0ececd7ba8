#pragma once
// Coroutines: step-by-step sequences written as C++20 coroutines that wait across frames
// ("wait 0.01 seconds and test again", "wait until the load has finished").
//
//   Coroutine Blink(...) { while (true) { Toggle(); co_await WaitForSeconds{0.5f}; } }
//   component->StartCoroutine(Blink(...));
//
// A coroutine belongs to the component that started it. It runs at once up to its first wait;
// the loop resumes it on a later frame when the wait is over: NextFrame, WaitForSeconds,
// WaitUntil and WaitWhile and anything with IsDone() after the frame's updates;
// WaitForFixedUpdate after the next physics step; WaitForEndOfFrame at the end of the frame.
// Awaiting another Coroutine runs it as a sub-step and continues when it has finished.
// It is stopped, and its frame freed, when the owner is destroyed or its object deactivated,
// or by StopCoroutine. An exception that escapes it is logged and ends it.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// A C++ library that has coroutines only as a technical specification (the browser build's)
// keeps them in std::experimental: the names this engine uses are brought into std.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Component;
struct LifeToken;

struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitForSeconds {
    float seconds;
};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

struct CoroutineWait {
    enum class Kind { None, NextFrame, Seconds, Until, EndOfFrame, FixedUpdate, Child };
    Kind kind = Kind::None;
    double until = 0;                  // Seconds: frame-clock time to resume at
    std::function<bool()> predicate;   // Until: resume when true
    std::uint64_t setFrame = 0;        // frame in which the wait began
    std::uint64_t setFixedStep = 0;    // fixed step count when the wait began
    std::uint64_t child = 0;           // Child: the sub-step being awaited
};

class Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    template <class W>
    struct WaitAwaiter {
        promise_type& promise;
        CoroutineWait wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) { promise.wait = std::move(wait); }
        void await_resume() const noexcept {}
    };

    struct ChildAwaiter {
        promise_type& promise;
        Handle child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<>);
        void await_resume() const noexcept {}
    };

    struct promise_type {
        CoroutineWait wait;
        std::exception_ptr error;
        std::uint64_t id = 0;
        Component* owner = nullptr;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        WaitAwaiter<NextFrame> await_transform(NextFrame);
        WaitAwaiter<WaitForEndOfFrame> await_transform(WaitForEndOfFrame);
        WaitAwaiter<WaitForFixedUpdate> await_transform(WaitForFixedUpdate);
        WaitAwaiter<WaitForSeconds> await_transform(WaitForSeconds w);
        WaitAwaiter<WaitUntil> await_transform(WaitUntil w);
        WaitAwaiter<WaitUntil> await_transform(WaitWhile w);
        ChildAwaiter await_transform(Coroutine&& child) { return {*this, child.Release()}; }
        // Anything that reports IsDone(): a load handle, an operation.
        template <class Op>
            requires requires(const Op& op) { { op.IsDone() } -> std::convertible_to<bool>; }
        WaitAwaiter<WaitUntil> await_transform(Op& op) {
            return await_transform(WaitUntil{[&op] { return op.IsDone(); }});
        }
        template <class Op>
            requires requires(const Op& op) { { op.IsDone() } -> std::convertible_to<bool>; }
        WaitAwaiter<WaitUntil> await_transform(std::shared_ptr<Op> op) {
            return await_transform(WaitUntil{[op] { return op->IsDone(); }});
        }
    };

    Coroutine() = default;
    Coroutine(Coroutine&& other) noexcept : _h(std::exchange(other._h, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            if (_h) _h.destroy();
            _h = std::exchange(other._h, {});
        }
        return *this;
    }
    ~Coroutine() {
        if (_h) _h.destroy();
    }
    Handle Release() { return std::exchange(_h, {}); }

private:
    explicit Coroutine(Handle h) : _h(h) {}
    Handle _h;
};

// Identifies a started coroutine; reads as not running once it has ended or been stopped.
struct CoroutineHandle {
    std::uint64_t id = 0;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
};

class CoroutineScheduler {
public:
    static CoroutineScheduler& Get();

    CoroutineHandle Start(Component* owner, Coroutine coroutine);
    void Stop(CoroutineHandle handle);
    void StopAllOwnedBy(const Component* owner);
    bool IsRunning(std::uint64_t id) const;
    std::size_t Count() const;

    // Loop phases.
    void ResumeAfterUpdate();
    void ResumeAfterFixedStep();
    void ResumeEndOfFrame();
    // Stops and frees everything (program end, test fixtures).
    void Clear();

private:
    friend struct Coroutine::ChildAwaiter;
    struct Entry;

    CoroutineScheduler() = default;
    std::uint64_t Add(Component* owner, Coroutine::Handle handle, std::uint64_t parent);
    Entry* Find(std::uint64_t id) const;
    void Run(Entry& entry);
    void Finish(Entry& entry);
    bool Ready(const Entry& entry, CoroutineWait::Kind phase) const;
    void ResumePhase(CoroutineWait::Kind phase);
    void Sweep();

    std::vector<std::unique_ptr<Entry>> _entries;
    std::uint64_t _nextId = 1;
    int _depth = 0;  // nested resumes in progress; sweeping waits for the outermost
};

}  // namespace engine
