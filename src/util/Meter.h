#pragma once
// Meter<T>: something that fills from `current` towards `total` as it is advanced, and says when
// it is full. Timer is the one the game uses (seconds); the base keeps the contract generic so a
// counter of another unit can share the callers' code.
namespace Korvex {

template <class T>
class Meter {
public:
    virtual ~Meter() = default;

    // The amount one step advances by when the caller gives none.
    virtual T DefaultValue() const = 0;
    // Advances by `value`; true when the meter is full. With `repeat` a full meter starts over,
    // keeping what overshot.
    virtual bool Execute(T value, bool repeat) = 0;
    virtual void Reset() = 0;

    const T& Total() const { return total; }
    const T& Current() const { return current; }
    // The total is set with the scene data of the owning component.
    void SetTotal(T value) { total = value; }

protected:
    Meter(T startCurrent, T startTotal) : total(startTotal), current(startCurrent) {}
    Meter(const Meter&) = default;
    Meter& operator=(const Meter&) = default;

    T total;
    T current;
};

}  // namespace Korvex
