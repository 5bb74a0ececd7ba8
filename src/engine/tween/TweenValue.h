/*
 * Drives one value from a start to an end through std::function accessors. Capture has to run
 * before Apply, since it fixes the start and fills the pair of ends that Apply blends. That pair
 * belongs to the current cycle and is rebuilt from the captured ends only when the cycle number
 * changes; Value then picks the blend that suits the type.
 */
#pragma once
// Internal: the plugin of ordinary tweens, start..end of one value type through a getter and a
// setter. Interpolation is written as a * (1 - e) + b * e so that e = 0 and e = 1 give the start
// and end values exactly; overshooting eases extrapolate.
#include <cmath>
#include <utility>

#include "engine/tween/TweenManager.h"

namespace engine::tween_detail {

inline float Mix(float a, float b, float e) { return a * (1.0f - e) + b * e; }
inline Vec2 Mix(const Vec2& a, const Vec2& b, float e) { return a * (1.0f - e) + b * e; }
inline Vec3 Mix(const Vec3& a, const Vec3& b, float e) { return a * (1.0f - e) + b * e; }
inline Color Mix(const Color& a, const Color& b, float e) {
    return {Mix(a.r, b.r, e), Mix(a.g, b.g, e), Mix(a.b, b.b, e), Mix(a.a, b.a, e)};
}

// Shortest-way slerp that also extrapolates (for Back and Elastic eases).
inline Quat SlerpShortest(const Quat& a, Quat b, float e) {
    if (e <= 0.0f) return a;
    if (e >= 1.0f) return b;
    float cosTheta = glm::dot(a, b);
    // b and -b are the same rotation; a negative dot means the long way round, so one sign is
    // flipped.
    if (cosTheta < 0.0f) {
        b = -b;
        cosTheta = -cosTheta;
    }
    // Nearly equal rotations bring sinTheta close to zero, where the divisions below lose
    // precision; a normalised plain mix is close enough there.
    if (cosTheta > 0.9995f)
        return glm::normalize(Quat(Mix(a.w, b.w, e), Mix(a.x, b.x, e), Mix(a.y, b.y, e), Mix(a.z, b.z, e)));
    float theta = std::acos(std::min(cosTheta, 1.0f));
    float sinTheta = std::sin(theta);
    // With theta at 90 degrees and e = 0.5, both weights are about 0.707.
    float wa = std::sin((1.0f - e) * theta) / sinTheta;
    float wb = std::sin(e * theta) / sinTheta;
    return glm::normalize(
        Quat(a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb));
}

template <class T>
class ValuePlugin final : public Plugin {
public:
    ValuePlugin(std::function<T()> getter, std::function<void(T)> setter, T from, T to, bool hasFrom)
        : _getter(std::move(getter)), _setter(std::move(setter)), _start(from), _end(to), _hasFrom(hasFrom) {}

    void Capture() override {
        // With neither a given start nor a getter, the constructor's `from` stays the start.
        if (!_hasFrom && _getter) _start = _getter();
        _cycle = 0;
        _from = _start;
        _to = _end;
    }

    void Apply(float t, const EaseShape& ease, int cycle) override {
        if (!_setter) return;
        if (cycle != _cycle) MoveToCycle(cycle);
        _setter(Value(ease(t)));
    }

private:
    // Incremental loops: loop k runs from start + k * change to end + k * change.
    void MoveToCycle(int cycle) {
        _cycle = cycle;
        if constexpr (std::is_same_v<T, Quat>) {
            Quat delta = _end * glm::inverse(_start);
            _from = _start;
            // delta times _start is _end, so one more turn by delta leads to each next cycle;
            // normalising after every step keeps rounding errors from building up in the length.
            for (int i = 0; i < cycle; ++i) _from = glm::normalize(delta * _from);
            _to = glm::normalize(delta * _from);
        } else if constexpr (std::is_same_v<T, Color>) {
            float k = static_cast<float>(cycle);
            Color c{_end.r - _start.r, _end.g - _start.g, _end.b - _start.b, _end.a - _start.a};
            _from = {_start.r + c.r * k, _start.g + c.g * k, _start.b + c.b * k, _start.a + c.a * k};
            _to = {_end.r + c.r * k, _end.g + c.g * k, _end.b + c.b * k, _end.a + c.a * k};
        } else if constexpr (std::is_same_v<T, int>) {
            // From 10 to 14, cycle 2 runs from 18 to 22.
            _from = _start + (_end - _start) * cycle;
            _to = _end + (_end - _start) * cycle;
        } else {
            float k = static_cast<float>(cycle);
            _from = _start + (_end - _start) * k;
            _to = _end + (_end - _start) * k;
        }
    }

    T Value(float e) const {
        if constexpr (std::is_same_v<T, Quat>) {
            return SlerpShortest(_from, _to, e);
        } else if constexpr (std::is_same_v<T, int>) {
            // A double holds every 32-bit int exactly, which a float does not above 2^24. Halves
            // go to the even neighbour in the default rounding mode, so 2.5 gives 2.
            double v = static_cast<double>(_from) * (1.0 - e) + static_cast<double>(_to) * e;
            return static_cast<int>(std::nearbyint(v));
        } else {
            return Mix(_from, _to, e);
        }
    }

    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _start, _end;
    T _from{}, _to{};
    int _cycle = 0;
    bool _hasFrom;
};

}  // namespace engine::tween_detail
