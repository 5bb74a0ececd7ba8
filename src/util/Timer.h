#pragma once
// Timer: a countdown in seconds, owned and advanced by one component, normally once per frame
// with Execute(onStep, repeat). It does not tick on its own and reads no clock but the frame's
// duration, so it runs on whichever clock (frame or physics step) its owner is called on.
#include <functional>

#include "util/Easing.h"
#include "util/Meter.h"

namespace Korvex {

class Timer : public Meter<float> {
public:
    using StepCallback = std::function<void()>;

    explicit Timer(float totalSeconds = 0.0f) : Meter<float>(0.0f, totalSeconds) {}

    // The duration of the current frame (of the physics step, when called from one).
    float DefaultValue() const override;
    // Adds `value`; true once `current` has reached `total`. Without `repeat`, `current` stays at
    // or past `total`; with it, `total` is taken off so the overshoot carries into the next run.
    bool Execute(float value, bool repeat) override;
    // As above, then `onStep` (when given) on every call, whether or not the timer ran out.
    bool Execute(float value, const StepCallback& onStep, bool repeat);
    // One frame's worth: Execute(DefaultValue(), onStep, repeat).
    bool Execute(const StepCallback& onStep, bool repeat);

    // Eased progress: Ease(current, total, easeType); a timer of no length is at its end (1).
    float EasedPosition(EaseType easeType) const;
    void Reset() override { current = 0.0f; }
};

}  // namespace Korvex
