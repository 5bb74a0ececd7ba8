#pragma once
// TimelineClip: one clip on a track, the stretch of the timeline over which its asset's values
// count, and how much they count: the clip's weight, which the track's mixer gets as the weight
// of the clip's input.
//
//   weight 1                  ________________
//              ease in  ->   /                \   <- ease out
//   weight 0  ______________/                  \______________
//                         start                end
//
// Inside the clip the weight rises over the ease-in along the blend-in curve and falls over
// the ease-out along the blend-out curve (any of the tweening library's eases; the fall is
// 1 - curve). Where the next clip of the track starts before this one ends, the overlap is
// a cross-fade: it becomes this clip's ease-out and the next clip's ease-in, so with linear
// curves the two weights add up to 1 all through it (TrackAsset works the overlaps out).
//
// Outside the clip the weight is 0, unless the clip extrapolates: with Hold it keeps the weight
// and the local time of its nearer edge over the gap next to it (before: back to the previous
// clip's end, or for ever for the first clip; after: up to the next clip's start, or for ever).
// A gap that both neighbours would hold belongs to the earlier clip.
//
// ClipAsset: what a clip plays, created by the track kind (a canvas-group clip's values ...).
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/tween/Ease.h"

namespace engine {
class Object;
}

namespace engine::timeline {

class Playable;
class PlayableGraph;

// What a kind of clip can do; the timeline refuses clip settings its kind cannot honour.
enum class ClipCaps : std::uint32_t {
    None = 0,
    Looping = 1,
    Extrapolation = 2,
    ClipIn = 4,
    SpeedMultiplier = 8,
    Blending = 16,
};
constexpr ClipCaps operator|(ClipCaps a, ClipCaps b) {
    return static_cast<ClipCaps>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasCaps(ClipCaps caps, ClipCaps wanted) {
    return (static_cast<std::uint32_t>(caps) & static_cast<std::uint32_t>(wanted)) == static_cast<std::uint32_t>(wanted);
}

// How a clip fills the gaps beside it.
enum class ClipExtrapolation : std::int32_t { None = 0, Hold = 1 };

class ClipAsset {
public:
    virtual ~ClipAsset() = default;
    virtual ClipCaps Caps() const { return ClipCaps::None; }
    // The clip's playable in `graph`; `owner` is the object playing the timeline (its director).
    virtual Playable& CreatePlayable(PlayableGraph& graph, Object* owner) const = 0;
};

struct TimelineClip {
    std::string name;  // for messages and designers; may be empty
    double start = 0;
    double duration = 1;
    double easeInDuration = 0;
    double easeOutDuration = 0;
    Ease blendInCurve = Ease::Linear;
    Ease blendOutCurve = Ease::Linear;
    ClipExtrapolation preExtrapolation = ClipExtrapolation::None;
    ClipExtrapolation postExtrapolation = ClipExtrapolation::None;
    std::shared_ptr<const ClipAsset> asset;

    double End() const { return start + duration; }

    // Worked out by the track from its neighbours (TrackAsset::ResolveBlends); until then the
    // clip stands alone: its own eases, extrapolation for ever on either side.
    double blendInDuration = -1;   // < 0: easeInDuration
    double blendOutDuration = -1;  // < 0: easeOutDuration
    double holdFrom = -std::numeric_limits<double>::infinity();
    double holdUntil = std::numeric_limits<double>::infinity();
    bool endInclusive = true;  // false when the next clip starts exactly at this one's end

    double BlendIn() const { return blendInDuration >= 0 ? blendInDuration : easeInDuration; }
    double BlendOut() const { return blendOutDuration >= 0 ? blendOutDuration : easeOutDuration; }

    // The weight of this clip at timeline time `time`, in [0, 1].
    float WeightAt(double time) const;
    // The clip's own time at timeline time `time`: time since its start, held at 0 or at its
    // duration where it extrapolates.
    double LocalTime(double time) const;

private:
    float InsideWeight(double localTime) const;
};

}  // namespace engine::timeline
