#pragma once
// One-shot listeners on designer events: "run this the next time the event fires, once" (a
// screen's hide-end continuing into the next step, a pop-up's close refreshing a page).
//
// Identity. The pending actions are kept in one map keyed by the action, so the same action
// cannot be pending twice: a second add while the first has not run is refused with
// std::invalid_argument, and nothing is added. std::function has no identity of its own, so an
// action is known by an ActionKey:
//   - a member handler (object, method) is keyed by both, the way a bound method compares equal;
//   - a caller may name an action by an owner and a tag of its choosing;
//   - a plain callable without a key gets a fresh key that equals no other, so it is never refused.
//
// Life. The wrapper added to the event removes itself through its listener id and clears its map
// entry before it runs the action, so the action runs once even if it throws, and may add itself
// again for the following invocation. The map entry is also tied to the wrapper's life: when the
// event is destroyed, or its code-added listeners are removed, before it fired, the entry goes
// with the wrapper instead of blocking that action for the rest of the run. A member handler on
// an engine object that has been destroyed in the meantime is skipped.
//
// The wrapper keeps the address of the event it was added to and is only called by that event's
// Invoke; events are fields of components, which are never copied or moved.
#include <array>
#include <tuple>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>

#include "engine/DesignerEvent.h"
#include "engine/Object.h"

namespace game {

class ActionKey {
public:
    // A member handler: equal for the same object and the same method.
    template <class T>
    static ActionKey Of(const T* target, void (T::*method)()) {
        static_assert(sizeof(method) <= sizeof(Handler), "handler pointer too large for an action key");
        ActionKey key;
        key._target = reinterpret_cast<std::uintptr_t>(target);
        std::memcpy(key._handler.data(), &method, sizeof(method));
        return key;
    }
    // A caller-chosen identity: the same owner and tag give the same key.
    static ActionKey Of(const void* owner, std::uint64_t tag) {
        ActionKey key;
        key._target = reinterpret_cast<std::uintptr_t>(owner);
        key._tag = tag;
        key._kind = Kind::Tagged;
        return key;
    }
    // A key equal to no other key of the run.
    static ActionKey Unique();

    // Keys order by target, handler, tag and kind, field by field. Written out rather than a
    // defaulted <=>: not every C++ library orders a std::array with <=> yet.
    friend bool operator<(const ActionKey& a, const ActionKey& b) {
        return std::tie(a._target, a._handler, a._tag, a._kind) < std::tie(b._target, b._handler, b._tag, b._kind);
    }
    friend bool operator==(const ActionKey&, const ActionKey&) = default;

private:
    using Handler = std::array<unsigned char, 16>;
    enum class Kind : std::uint8_t { Member, Tagged, Unique };

    std::uintptr_t _target = 0;  // an address as a number, so that keys are totally ordered
    Handler _handler{};
    std::uint64_t _tag = 0;
    Kind _kind = Kind::Member;
};

namespace DesignerEventExtensions {

// Runs `action` the next time `designerEvent` is invoked, once. An empty action does nothing.
// Throws std::invalid_argument when an action with this key is already pending.
void AddDisposableAction(engine::DesignerEvent<>& designerEvent, const ActionKey& key,
                         std::function<void()> action);

// An action without an identity of its own: never refused as a duplicate.
void AddDisposableAction(engine::DesignerEvent<>& designerEvent, std::function<void()> action);

// `(target->*method)()`, keyed by target and method. A null target or method does nothing.
template <class T>
void AddDisposableAction(engine::DesignerEvent<>& designerEvent, T* target, void (T::*method)()) {
    if (!target || !method) return;
    std::function<void()> action;
    if constexpr (std::is_base_of_v<engine::Object, T>) {
        action = [alive = engine::Ref<T>(target), method] {
            if (T* t = alive.Get()) (t->*method)();
        };
    } else {
        action = [target, method] { (target->*method)(); };
    }
    AddDisposableAction(designerEvent, ActionKey::Of(static_cast<const T*>(target), method),
                        std::move(action));
}

// True while an action with this key waits for its event.
bool IsPending(const ActionKey& key);
std::size_t PendingCount();

}  // namespace DesignerEventExtensions
}  // namespace game
