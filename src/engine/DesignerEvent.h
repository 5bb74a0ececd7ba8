#pragma once
// DesignerEvent: an ordered list of callbacks configured on a component, with zero or one
// argument. Callbacks come from two places: bound in the scene data (the loader adds them with
// AddBound) and added in code (AddListener). Invoke calls the bound ones in order, then the
// code-added ones in order. RemoveAllListeners removes only what code added.
//
// Invoke works on the list as it was when it began, so a callback may add or remove listeners
// (a one-shot listener removes itself) without disturbing the call in progress. A callback that
// throws is logged, naming it, and the callbacks after it still run: one broken binding must not
// silence the rest of a screen's wiring, nor end the frame it was invoked from.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace engine {

using ListenerId = std::uint64_t;

// Where a bound callback came from in the scene data, kept so the scene can be written back.
struct Binding {
    Ref<Object> target;        // the scene object named by the binding
    std::string component;     // component type name on it
    std::string operation;     // registered operation name
    std::string argument;      // JSON text of the fixed argument; empty passes the event's own
    Ref<Object> argumentObject;  // a scene object given as the argument ({"ref": id} in the data)
};

namespace detail {
// Logs a callback that threw: a bound one by its binding, a code-added one by its listener id.
void ReportDesignerEventFailure(const Binding* binding, ListenerId listener, const char* what);
}  // namespace detail

template <class... Args>
class DesignerEvent {
public:
    using Callback = std::function<void(Args...)>;

    // Adds a callback bound in the scene data; `binding` says where it came from.
    void AddBound(Callback callback, Binding binding = {}) {
        Modify([&](List& l) { l.bound.push_back(Entry{0, std::move(callback), std::move(binding)}); });
    }
    std::size_t BoundCount() const { return _list ? _list->bound.size() : 0; }
    std::vector<Binding> Bindings() const {
        std::vector<Binding> out;
        if (_list)
            for (auto& e : _list->bound) out.push_back(e.binding);
        return out;
    }

    ListenerId AddListener(Callback callback) {
        ListenerId id = NextId();
        Modify([&](List& l) { l.listeners.push_back(Entry{id, std::move(callback), {}}); });
        return id;
    }
    // Returns false when no listener has this id.
    bool RemoveListener(ListenerId id) {
        if (!_list) return false;
        bool found = false;
        for (auto& e : _list->listeners) found |= e.id == id;
        if (!found) return false;
        Modify([&](List& l) {
            std::erase_if(l.listeners, [id](const Entry& e) { return e.id == id; });
        });
        return true;
    }
    void RemoveAllListeners() {
        if (_list && !_list->listeners.empty()) Modify([](List& l) { l.listeners.clear(); });
    }
    std::size_t ListenerCount() const { return _list ? _list->listeners.size() : 0; }

    void Invoke(Args... args) const {
        std::shared_ptr<const List> list = _list;
        if (!list) return;
        for (const Entry& e : list->bound) Call(e, &e.binding, args...);
        for (const Entry& e : list->listeners) Call(e, nullptr, args...);
    }

private:
    struct Entry {
        ListenerId id;
        Callback callback;
        Binding binding;
    };
    struct List {
        std::vector<Entry> bound;
        std::vector<Entry> listeners;
    };

    static void Call(const Entry& e, const Binding* binding, Args... args) {
        try {
            e.callback(args...);
        } catch (const std::exception& ex) {
            detail::ReportDesignerEventFailure(binding, e.id, ex.what());
        } catch (...) {
            detail::ReportDesignerEventFailure(binding, e.id, "an unknown exception");
        }
    }

    template <class F>
    void Modify(F&& change) {
        auto next = _list ? std::make_shared<List>(*_list) : std::make_shared<List>();
        change(*next);
        _list = std::move(next);
    }
    static ListenerId NextId() {
        static ListenerId next = 1;
        return next++;
    }

    std::shared_ptr<const List> _list;
};

// A listener added in code for as long as a scope lives: it is removed when the guard goes (or
// is reset), unless the object that owns the event has gone first, taking the event with it.
// For listeners that capture what lives only as long as the scope, on an event that outlives it.
template <class... Args>
class ScopedListener {
public:
    ScopedListener() = default;
    ScopedListener(const Object& owner, DesignerEvent<Args...>& event, typename DesignerEvent<Args...>::Callback callback)
        : _owner(owner.Life()), _event(&event), _id(event.AddListener(std::move(callback))) {}
    ~ScopedListener() { Reset(); }
    ScopedListener(ScopedListener&& other) noexcept { *this = std::move(other); }
    ScopedListener& operator=(ScopedListener&& other) noexcept {
        if (this != &other) {
            Reset();
            _owner = std::move(other._owner);
            _event = std::exchange(other._event, nullptr);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    ScopedListener(const ScopedListener&) = delete;
    ScopedListener& operator=(const ScopedListener&) = delete;

    // Removes the listener now (if its event is still there).
    void Reset() {
        if (_event && !_owner.expired()) _event->RemoveListener(_id);
        _event = nullptr;
        _id = 0;
    }
    bool IsListening() const { return _event && !_owner.expired(); }

private:
    std::weak_ptr<LifeToken> _owner;
    DesignerEvent<Args...>* _event = nullptr;
    ListenerId _id = 0;
};

}  // namespace engine
