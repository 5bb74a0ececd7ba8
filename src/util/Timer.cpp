#include "util/Timer.h"

#include "engine/Time.h"

namespace Korvex {

float Timer::DefaultValue() const { return engine::Time::DeltaTime(); }

bool Timer::Execute(float value, bool repeat) {
    current += value;
    if (current < total) return false;
    if (repeat) current -= total;
    return true;
}

bool Timer::Execute(float value, const StepCallback& onStep, bool repeat) {
    bool ranOut = Execute(value, repeat);
    if (onStep) onStep();
    return ranOut;
}

bool Timer::Execute(const StepCallback& onStep, bool repeat) {
    return Execute(DefaultValue(), onStep, repeat);
}

float Timer::EasedPosition(EaseType easeType) const {
    // A timer of no length has run out as it starts: its eased position is the curve's end, not
    // the NaN of dividing by a zero total.
    if (!(total > 0)) return Easing::Ease(1, 1, easeType);
    return Easing::Ease(current, total, easeType);
}

}  // namespace Korvex
