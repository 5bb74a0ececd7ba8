/*
 * Prepares a track's clips for weighting by deriving blends and hold limits from neighbouring
 * clips, and measures where the track ends. Changing a clip's start, duration or
 * post-extrapolation afterwards makes the derived values stale until the blends are resolved
 * again.
 */
#include "engine/timeline/TrackAsset.h"

#include <algorithm>
#include <limits>

namespace engine::timeline {

void TrackAsset::ResolveBlends() {
    std::stable_sort(clips.begin(), clips.end(),
                     [](const TimelineClip& a, const TimelineClip& b) { return a.start < b.start; });
    constexpr double INF = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < clips.size(); ++i) {
        TimelineClip& c = clips[i];
        const TimelineClip* prev = i > 0 ? &clips[i - 1] : nullptr;
        const TimelineClip* next = i + 1 < clips.size() ? &clips[i + 1] : nullptr;
        // Clips at 0-3 and 2-5 overlap by 1, which replaces the eases on both sides; -1 falls back
        // to the clip's own ease.
        c.blendInDuration = prev && prev->End() > c.start ? prev->End() - c.start : -1;
        c.blendOutDuration = next && next->start < c.End() ? c.End() - next->start : -1;
        c.endInclusive = !(next && next->start == c.End());
        // With an overlap this is the clip's own end, so nothing is left to hold.
        c.holdUntil = next ? std::max(next->start, c.End()) : INF;
        if (!prev)
            c.holdFrom = -INF;
        else if (prev->postExtrapolation == ClipExtrapolation::Hold)
            c.holdFrom = c.start;  // the earlier clip holds the gap
        else
            c.holdFrom = std::min(prev->End(), c.start);
    }
}

double TrackAsset::Duration() const {
    double end = 0;
    for (const TimelineClip& c : clips) end = std::max(end, c.End());
    return end;
}

}  // namespace engine::timeline
