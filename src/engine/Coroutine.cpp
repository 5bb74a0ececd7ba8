/*
 * Drives coroutines as a list of entries, one per coroutine frame, which the three phase calls
 * walk in order of insertion. An awaited wait is stored in the promise with the frame and fixed
 * step that set it; a later phase tests it and resumes the coroutine through Run. A nested
 * coroutine has its own entry that names its parent by id, and finishing it resumes the waiting
 * parent within the same pass. Stopping only sets a flag: frames are destroyed in Sweep, which
 * runs when no coroutine is on the call stack.
 */
#include "engine/Coroutine.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace engine {

// `stopped` means cancelled, `done` means ran to its end or threw; either way the entry stays
// listed until a sweep. `ownerLife` tells whether the owner still lives without dereferencing
// `owner`. An entry with a null owner never counts as orphaned.
struct CoroutineScheduler::Entry {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::weak_ptr<LifeToken> ownerLife;
    Coroutine::Handle handle;
    std::uint64_t parent = 0;
    bool running = false;
    bool stopped = false;
    bool done = false;

    bool OwnerGone() const { return owner && ownerLife.expired(); }
};

namespace {
CoroutineWait MakeWait(CoroutineWait::Kind kind) {
    CoroutineWait w;
    w.kind = kind;
    w.setFrame = Time::FrameCount();
    w.setFixedStep = Time::FixedStepCount();
    return w;
}
}  // namespace

Coroutine::WaitAwaiter<NextFrame> Coroutine::promise_type::await_transform(NextFrame) {
    return {*this, MakeWait(CoroutineWait::Kind::NextFrame)};
}

Coroutine::WaitAwaiter<WaitForEndOfFrame> Coroutine::promise_type::await_transform(WaitForEndOfFrame) {
    return {*this, MakeWait(CoroutineWait::Kind::EndOfFrame)};
}

Coroutine::WaitAwaiter<WaitForFixedUpdate> Coroutine::promise_type::await_transform(WaitForFixedUpdate) {
    return {*this, MakeWait(CoroutineWait::Kind::FixedUpdate)};
}

Coroutine::WaitAwaiter<WaitForSeconds> Coroutine::promise_type::await_transform(WaitForSeconds w) {
    CoroutineWait wait = MakeWait(CoroutineWait::Kind::Seconds);
    // The deadline is in frame time: 0.5 seconds awaited at 10.0 gives 10.5, and the coroutine
    // resumes in the first frame at or past it.
    wait.until = Time::FrameTime() + static_cast<double>(w.seconds);
    return {*this, std::move(wait)};
}

Coroutine::WaitAwaiter<WaitUntil> Coroutine::promise_type::await_transform(WaitUntil w) {
    CoroutineWait wait = MakeWait(CoroutineWait::Kind::Until);
    wait.predicate = std::move(w.predicate);
    return {*this, std::move(wait)};
}

Coroutine::WaitAwaiter<WaitUntil> Coroutine::promise_type::await_transform(WaitWhile w) {
    return await_transform(WaitUntil{[p = std::move(w.predicate)] { return !p(); }});
}

// Runs the child at once, inside the parent's await. The parent still counts as running here, so a
// child that finishes immediately doesn't resume it through Finish; returning false does that
// instead. Returning true leaves the parent suspended until Finish runs it.
bool Coroutine::ChildAwaiter::await_suspend(std::coroutine_handle<>) {
    auto& scheduler = CoroutineScheduler::Get();
    CoroutineWait wait = MakeWait(CoroutineWait::Kind::Child);
    std::uint64_t childId = scheduler.Add(promise.owner, child, promise.id);
    wait.child = childId;
    promise.wait = wait;
    if (auto* entry = scheduler.Find(childId)) scheduler.Run(*entry);
    auto* entry = scheduler.Find(childId);
    // A sub-step that finished without waiting lets the parent go straight on.
    return entry && !entry->done && !entry->stopped;
}

bool CoroutineHandle::IsRunning() const { return id != 0 && CoroutineScheduler::Get().IsRunning(id); }

CoroutineScheduler& CoroutineScheduler::Get() {
    static CoroutineScheduler scheduler;
    return scheduler;
}

std::uint64_t CoroutineScheduler::Add(Component* owner, Coroutine::Handle handle, std::uint64_t parent) {
    auto entry = std::make_unique<Entry>();
    entry->id = _nextId++;
    entry->owner = owner;
    if (owner) entry->ownerLife = owner->Life();
    entry->handle = handle;
    entry->parent = parent;
    // An await inside the coroutine sees only its promise, and needs both id and owner to register
    // a child.
    handle.promise().id = entry->id;
    handle.promise().owner = owner;
    std::uint64_t id = entry->id;
    _entries.push_back(std::move(entry));
    return id;
}

CoroutineScheduler::Entry* CoroutineScheduler::Find(std::uint64_t id) const {
    for (auto& e : _entries)
        if (e->id == id) return e.get();
    return nullptr;
}

// The coroutine runs up to its first wait before this returns, so the handle may already name a
// finished one.
CoroutineHandle CoroutineScheduler::Start(Component* owner, Coroutine coroutine) {
    Coroutine::Handle h = coroutine.Release();
    if (!h) return {};
    std::uint64_t id = Add(owner, h, 0);
    Run(*Find(id));
    return {id};
}

void CoroutineScheduler::Run(Entry& entry) {
    if (entry.stopped || entry.done || entry.running) return;
    if (entry.OwnerGone()) {
        entry.stopped = true;
        return;
    }
    std::uint64_t id = entry.id;
    // The flag blocks re-entry and keeps Sweep from destroying a frame that is executing. `_depth`
    // counts nested resumes, as when one coroutine starts another.
    entry.running = true;
    ++_depth;
    entry.handle.resume();
    --_depth;
    // `entry` may have moved in memory? No: entries are heap nodes, swept only at depth 0.
    Entry* e = Find(id);
    if (!e) return;
    e->running = false;
    auto& promise = e->handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& ex) {
            spdlog::error("Coroutine of '{}' failed: {}", e->owner ? e->owner->Name() : "?", ex.what());
        } catch (...) {
            spdlog::error("Coroutine of '{}' failed", e->owner ? e->owner->Name() : "?");
        }
        promise.error = nullptr;
        // A failed coroutine counts as finished, so a parent waiting for it goes on instead of
        // hanging.
        Finish(*e);
        return;
    }
    if (e->handle.done()) Finish(*e);
}

void CoroutineScheduler::Finish(Entry& entry) {
    entry.done = true;
    if (!entry.parent || entry.stopped) return;
    Entry* parent = Find(entry.parent);
    // Matching the child's id keeps a parent that has moved on to another wait from being resumed
    // early.
    if (parent && !parent->running && parent->handle.promise().wait.kind == CoroutineWait::Kind::Child &&
        parent->handle.promise().wait.child == entry.id)
        Run(*parent);
}

void CoroutineScheduler::Stop(CoroutineHandle handle) {
    Entry* e = Find(handle.id);
    if (!e || e->stopped || e->done) return;
    e->stopped = true;
    // A sub-step goes with the coroutine waiting for it.
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i]->parent == handle.id) Stop({_entries[i]->id});
}

// Sub-steps need no walk here: they are registered under their parent's owner and match on their
// own.
void CoroutineScheduler::StopAllOwnedBy(const Component* owner) {
    for (auto& e : _entries)
        if (e->owner == owner) e->stopped = true;
}

bool CoroutineScheduler::IsRunning(std::uint64_t id) const {
    Entry* e = Find(id);
    return e && !e->stopped && !e->done && !e->OwnerGone();
}

std::size_t CoroutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(), [](auto& e) {
        return !e->stopped && !e->done && !e->OwnerGone();
    }));
}

// Waits for a frame, seconds or a condition need a newer frame than the one that set them, so zero
// seconds still waits a frame and a condition that already holds is first tested in the next. An
// end-of-frame wait can end in the frame that set it. Child waits are never ready, because Finish
// ends them.
bool CoroutineScheduler::Ready(const Entry& e, CoroutineWait::Kind phase) const {
    const CoroutineWait& w = e.handle.promise().wait;
    switch (w.kind) {
        case CoroutineWait::Kind::None:
        case CoroutineWait::Kind::NextFrame:
            return phase == CoroutineWait::Kind::NextFrame && Time::FrameCount() > w.setFrame;
        case CoroutineWait::Kind::Seconds:
            return phase == CoroutineWait::Kind::NextFrame && Time::FrameCount() > w.setFrame &&
                   Time::FrameTime() >= w.until - 1e-9;
        case CoroutineWait::Kind::Until:
            return phase == CoroutineWait::Kind::NextFrame && Time::FrameCount() > w.setFrame && w.predicate &&
                   w.predicate();
        case CoroutineWait::Kind::EndOfFrame:
            return phase == CoroutineWait::Kind::EndOfFrame;
        case CoroutineWait::Kind::FixedUpdate:
            return phase == CoroutineWait::Kind::FixedUpdate && Time::FixedStepCount() > w.setFixedStep;
        case CoroutineWait::Kind::Child:
            return false;
    }
    return false;
}

void CoroutineScheduler::ResumePhase(CoroutineWait::Kind phase) {
    // Coroutines started during this pass wait for the next one.
    std::size_t n = _entries.size();
    // Indexed rather than iterated, because a resumed coroutine may start others and reallocate
    // the vector; the entries themselves stay put.
    for (std::size_t i = 0; i < n && i < _entries.size(); ++i) {
        Entry* e = _entries[i].get();
        if (e->stopped || e->done || e->running) continue;
        if (e->OwnerGone()) {
            e->stopped = true;
            continue;
        }
        if (Ready(*e, phase)) Run(*e);
    }
    if (_depth == 0) Sweep();
}

void CoroutineScheduler::ResumeAfterUpdate() { ResumePhase(CoroutineWait::Kind::NextFrame); }
void CoroutineScheduler::ResumeAfterFixedStep() { ResumePhase(CoroutineWait::Kind::FixedUpdate); }
void CoroutineScheduler::ResumeEndOfFrame() { ResumePhase(CoroutineWait::Kind::EndOfFrame); }

void CoroutineScheduler::Sweep() {
    std::vector<Coroutine::Handle> dead;
    auto it = std::remove_if(_entries.begin(), _entries.end(), [&](std::unique_ptr<Entry>& e) {
        bool gone = (e->stopped || e->done || e->OwnerGone()) && !e->running;
        if (gone) dead.push_back(e->handle);
        return gone;
    });
    _entries.erase(it, _entries.end());
    // Destroy after the list is consistent: a frame's locals may call back into the engine.
    for (auto h : dead) h.destroy();
}

// Called from inside a coroutine, this only marks the entries, and a later sweep at depth 0
// destroys the frames.
void CoroutineScheduler::Clear() {
    for (auto& e : _entries) e->stopped = true;
    if (_depth == 0) Sweep();
}

}  // namespace engine
