#pragma once
// EventList: one event of the bus. An ordered list of callbacks, each known by its key
// (the subscriber and the handler it names), so that the same handler can be removed again.
//
// Subscribing and unsubscribing build a new list and swap it in whole: a raise walks the list
// it took when it started, so listeners added or removed from inside a callback do not disturb
// it. A subscriber that is an engine object is remembered weakly as well: if it is destroyed
// during a raise that still holds its entry, the entry is skipped instead of calling into a
// destroyed object.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace game {

struct CallbackKey {
    const void* target = nullptr;
    std::array<unsigned char, 16> handler{};
    friend bool operator==(const CallbackKey&, const CallbackKey&) = default;

    template <class M>
    static CallbackKey Make(const void* target, M method) {
        static_assert(sizeof(M) <= 16, "handler pointer too large for a callback key");
        CallbackKey key;
        key.target = target;
        std::memcpy(key.handler.data(), &method, sizeof(M));
        return key;
    }
};

template <class... Args>
class EventList {
public:
    using Callback = std::function<void(Args...)>;

    // Member handler: `target->*method` is called with the payload.
    template <class T>
    void Subscribe(T* target, void (T::*method)(Args...)) {
        Add(CallbackKey::Make(target, method), LifeOf(target), [target, method](Args... a) { (target->*method)(a...); });
    }
    template <class T>
    void Unsubscribe(T* target, void (T::*method)(Args...)) {
        Remove(CallbackKey::Make(target, method));
    }

    // Free function handler.
    void Subscribe(void (*fn)(Args...)) { Add(CallbackKey::Make(nullptr, fn), {}, fn); }
    void Unsubscribe(void (*fn)(Args...)) { Remove(CallbackKey::Make(nullptr, fn)); }

    // Any callable, known by a caller-chosen key (for example the owner and a tag address).
    void Subscribe(const CallbackKey& key, Callback callback) { Add(key, {}, std::move(callback)); }
    void Unsubscribe(const CallbackKey& key) { Remove(key); }

    // Calls every callback of the list as it is now, in subscription order. An exception from a
    // callback propagates to the raiser and ends the raise.
    void Raise(Args... args) const {
        std::shared_ptr<const List> list = _list;
        if (!list) return;
        for (const Entry& e : *list) {
            if (e.guarded && e.life.expired()) continue;
            e.callback(args...);
        }
    }

    std::size_t Count() const { return _list ? _list->size() : 0; }
    void Clear() { _list.reset(); }

private:
    struct Entry {
        CallbackKey key;
        bool guarded = false;
        std::weak_ptr<engine::LifeToken> life;
        Callback callback;
    };
    using List = std::vector<Entry>;

    template <class T>
    static std::weak_ptr<engine::LifeToken> LifeOf(T* target) {
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            return target ? static_cast<const engine::Object*>(target)->Life() : std::weak_ptr<engine::LifeToken>{};
        } else {
            return {};
        }
    }

    void Add(const CallbackKey& key, std::weak_ptr<engine::LifeToken> life, Callback cb) {
        auto next = _list ? std::make_shared<List>(*_list) : std::make_shared<List>();
        bool guarded = !life.expired();
        next->push_back(Entry{key, guarded, std::move(life), std::move(cb)});
        _list = std::move(next);
    }

    // Removes the most recently added entry with this key; an absent key does nothing.
    void Remove(const CallbackKey& key) {
        if (!_list) return;
        for (std::size_t i = _list->size(); i-- > 0;) {
            if ((*_list)[i].key == key) {
                auto next = std::make_shared<List>(*_list);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _list = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const List> _list;
};

}  // namespace game
