#include "engine/timeline/TimelineClip.h"

#include <algorithm>

namespace engine::timeline {

float TimelineClip::InsideWeight(double localTime) const {
    float w = 1;
    double in = BlendIn();
    double out = BlendOut();
    if (in > 0 && localTime < in) w = EaseValue(blendInCurve, static_cast<float>(localTime / in));
    if (out > 0 && localTime > duration - out)
        w *= 1 - EaseValue(blendOutCurve, static_cast<float>((localTime - (duration - out)) / out));
    // Curves that overshoot (back, elastic) would give weights outside what a mix can use.
    return std::clamp(w, 0.0f, 1.0f);
}

float TimelineClip::WeightAt(double time) const {
    double end = End();
    if (time >= start && (time < end || (endInclusive && time <= end))) return InsideWeight(time - start);
    if (time < start) {
        // The gap before is open at the previous clip's end: that instant is still the previous clip's.
        bool held = preExtrapolation == ClipExtrapolation::Hold && time > holdFrom;
        return held ? InsideWeight(0) : 0.0f;
    }
    bool held = postExtrapolation == ClipExtrapolation::Hold && time < holdUntil;
    return held ? InsideWeight(duration) : 0.0f;
}

double TimelineClip::LocalTime(double time) const { return std::clamp(time - start, 0.0, duration); }

}  // namespace engine::timeline
