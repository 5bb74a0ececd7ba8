#pragma once
// TimelineAsset: a timeline as content: tracks of clips, read from a resource file
// (content/resources/PATH.json, by its path, "Timelines/ScreenFade"):
//
//   {"tracks": [
//     {"name": "Fade", "type": "CanvasGroupTrack", "clips": [
//       {"name": "Shown", "start": 0, "duration": 3,
//        "easeInDuration": 0.5, "easeOutDuration": 0.5, "blendInCurve": 0, "blendOutCurve": 0,
//        "preExtrapolation": 0, "postExtrapolation": 0,
//        "template": {"alpha": 1, "interactable": true}}]}]}
//
// Times are seconds. "type" names a registered track kind (TrackKinds); "template" holds the
// fields of the clip's behaviour that kind registered, the rest keeping their defaults. Curves
// are eases by number (as every ease in the content), extrapolation 0 none or 1 hold. Only
// "start" and "duration" are needed; "name" is needed on a track, which bindings name.
//
// Every problem is reported with the file, the track and the clip (their number in the file and
// their name); a clip or track that cannot be played as written is left out, the rest of the
// file still loads. A timeline's duration is the end of its last clip.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/FieldCodec.h"
#include "engine/timeline/TrackAsset.h"

namespace engine::timeline {

class TimelineAsset {
public:
    std::string source;  // the file, for messages
    std::vector<std::unique_ptr<TrackAsset>> tracks;

    double Duration() const;
    const TrackAsset* FindTrack(std::string_view name) const;
};

struct TimelineParse {
    std::shared_ptr<TimelineAsset> asset;  // never null: what could be read
    std::vector<std::string> problems;
};

// Reads a timeline document; never throws. `source` names the file in messages.
TimelineParse ParseTimeline(const data::Json& document, std::string source);

// The timeline of a resource path through the asset layer: parsed once per load of the
// resource (its problems logged as warnings that once), then shared. nullptr (logged) when the
// resource is missing or not JSON. Main thread.
std::shared_ptr<const TimelineAsset> LoadTimeline(const std::string& path);

}  // namespace engine::timeline
