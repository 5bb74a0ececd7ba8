#pragma once
// Object: the base of everything the engine owns that other code may point at
// (scene objects, components). Each object has an identity number that is never
// reused in a run, and a life token. A Ref<T> holds the token weakly, so a reference
// to a destroyed object reads as empty instead of dangling.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

using InstanceId = std::int64_t;

// Shared by an object and every Ref to it; expires when the object is destroyed.
struct LifeToken {};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Identity number, unique for the whole run; used as a key and as a tween id.
    InstanceId GetInstanceId() const { return _instanceId; }

    // Weak view of this object's life: expired once the object is destroyed.
    std::weak_ptr<LifeToken> Life() const { return _life; }

    // Called by the owner when the object is about to go: references read empty from here on.
    void ExpireLife() { _life.reset(); }

private:
    InstanceId _instanceId;
    std::shared_ptr<LifeToken> _life;
};

// A non-owning reference that knows when its target is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target) {
        if (target) _life = static_cast<const Object*>(target)->Life();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or nullptr when it was never set or has been destroyed.
    T* Get() const { return _target && !_life.expired() ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() { _target = nullptr; _life.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* _target = nullptr;
    std::weak_ptr<LifeToken> _life;
};

}  // namespace engine
