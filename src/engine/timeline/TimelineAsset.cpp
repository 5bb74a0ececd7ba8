/*
 * Turns a timeline's JSON document into tracks of sorted clips and keeps the result for later
 * loads. LoadTimeline fetches the document and parses it only when it is not the one parsed last;
 * the parse goes from document to tracks to clips. Problems do not abort it: they gather in one
 * list, an unknown key is merely reported, and a track or clip that cannot be used is left out. A
 * Reader serves a single Read, which moves that list out at the end.
 */
#include "engine/timeline/TimelineAsset.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneData.h"
#include "engine/timeline/TrackKinds.h"

namespace engine::timeline {

using data::Json;

// The track that ends last sets the length; with no tracks it is 0.
double TimelineAsset::Duration() const {
    double end = 0;
    for (auto& t : tracks) end = std::max(end, t->Duration());
    return end;
}

const TrackAsset* TimelineAsset::FindTrack(std::string_view name) const {
    for (auto& t : tracks)
        if (t->name == name) return t.get();
    return nullptr;
}

namespace {

// Keep in step with ReadOne: a key read there but absent here would take effect and still be
// reported as unknown.
const std::set<std::string, std::less<>> CLIP_KEYS = {"name",           "start",          "duration",
                                                      "easeInDuration", "easeOutDuration", "blendInCurve",
                                                      "blendOutCurve",  "preExtrapolation", "postExtrapolation",
                                                      "template"};

// Reads clip fields with the scene data's codecs; a timeline has no scene objects to refer to.
class ClipFieldContext : public data::ReadContext {
public:
    // Writes into the Reader's own list, so problems inside fields appear in order with the rest,
    // under the clip's label.
    explicit ClipFieldContext(std::vector<std::string>& problems, std::string where)
        : _problems(&problems), _where(std::move(where)) {}
    void Problem(const std::string& message) override { _problems->push_back(_where + ": " + message); }
    // The callback is dropped without being run, so no object is ever delivered to the field.
    void DeferRef(const std::string&, std::function<void(SceneObject*)>) override {
        Problem("a timeline cannot refer to scene objects");
    }

private:
    std::vector<std::string>* _problems;
    std::string _where;
};

class Reader {
public:
    explicit Reader(std::string source) : _source(std::move(source)) {}

    // The asset is set even when the document is malformed: the caller then gets a timeline
    // without tracks plus the problem, not null.
    TimelineParse Read(const Json& doc) {
        TimelineParse out;
        out.asset = std::make_shared<TimelineAsset>();
        out.asset->source = _source;
        if (!doc.is_object() || !doc.contains("tracks") || !doc["tracks"].is_array()) {
            Problem(_source, "a timeline needs a \"tracks\" array");
            out.problems = std::move(_problems);
            return out;
        }
        for (auto& [key, _] : doc.items())
            if (key != "tracks") Problem(_source, "unknown key '" + key + "'");
        std::set<std::string, std::less<>> names;
        int number = 0;
        for (const Json& t : doc["tracks"]) {
            // Counted before anything can be skipped, so messages give a track's position in the
            // document, starting at 1.
            ++number;
            std::unique_ptr<TrackAsset> track = ReadTrack(t, number);
            if (!track) continue;
            // The first track with a name keeps it and later ones are dropped, which leaves names
            // unique for FindTrack and for bindings.
            if (!names.insert(track->name).second) {
                Problem(TrackWhere(number, track->name), "another track has this name; bindings could not tell them apart");
                continue;
            }
            out.asset->tracks.push_back(std::move(track));
        }
        out.problems = std::move(_problems);
        return out;
    }

private:
    struct ReadClip {
        TimelineClip clip;
        int number = 0;
    };

    void Problem(const std::string& where, const std::string& message) { _problems.push_back(where + ": " + message); }
    std::string TrackWhere(int number, const std::string& name) const {
        return _source + ": track " + std::to_string(number) + (name.empty() ? "" : " '" + name + "'");
    }
    static std::string ClipLabel(int number, const std::string& name) {
        return "clip " + std::to_string(number) + (name.empty() ? "" : " '" + name + "'");
    }

    // Returns null when there is no object, name or known type to build from. Faults in the clips
    // cost only those clips, and the track survives, if need be with none.
    std::unique_ptr<TrackAsset> ReadTrack(const Json& t, int number) {
        // Read before the checks so that their messages can name the track. The contains test has
        // to come first, as a const Json must not be indexed with a missing key.
        std::string name = t.is_object() && t.contains("name") && t["name"].is_string() ? t["name"].get<std::string>() : "";
        std::string where = TrackWhere(number, name);
        if (!t.is_object()) {
            Problem(where, "a track is an object");
            return nullptr;
        }
        if (name.empty()) {
            Problem(where, "a track needs a \"name\" (bindings name it)");
            return nullptr;
        }
        if (!t.contains("type") || !t["type"].is_string()) {
            Problem(where, "a track needs a \"type\"");
            return nullptr;
        }
        std::string type = t["type"].get<std::string>();
        const TrackKind* kind = TrackKinds::Get().Find(type);
        if (!kind) {
            Problem(where, "unknown track type '" + type + "'");
            return nullptr;
        }
        for (auto& [key, _] : t.items())
            if (key != "name" && key != "type" && key != "clips") Problem(where, "unknown key '" + key + "'");
        std::unique_ptr<TrackAsset> track = kind->createTrack();
        track->name = name;
        track->kind = kind;
        if (t.contains("clips") && !t["clips"].is_array()) {
            Problem(where, "\"clips\" is an array");
            return track;
        }
        std::vector<ReadClip> read;
        int clipNumber = 0;
        if (t.contains("clips"))
            for (const Json& c : t["clips"]) {
                // Each clip keeps its number from the document, because the sort below changes the
                // order and messages must still point at the right entry.
                ++clipNumber;
                ReadClip rc{TimelineClip{}, clipNumber};
                if (ReadOne(c, *kind, where + ", " + ClipLabel(clipNumber, ClipName(c)), rc.clip)) read.push_back(std::move(rc));
            }
        // Stable, so of two clips with the same start the one written first stays first, and is
        // the one kept below.
        std::stable_sort(read.begin(), read.end(), [](auto& a, auto& b) { return a.clip.start < b.clip.start; });
        // Each clip may overlap its next one only: the overlap is their cross-fade.
        std::vector<const ReadClip*> kept;
        for (const ReadClip& rc : read) {
            std::string clipWhere = where + ", " + ClipLabel(rc.number, rc.clip.name);
            // Compared with the clips kept so far, not with all those read: a rejected clip cannot
            // cause the rejection of a later one.
            const ReadClip* prev = kept.empty() ? nullptr : kept.back();
            const ReadClip* before = kept.size() >= 2 ? kept[kept.size() - 2] : nullptr;
            // After the sort a start is never earlier than the previous one, so this catches equal
            // starts only.
            if (prev && rc.clip.start <= prev->clip.start) {
                Problem(clipWhere, "starts together with " + ClipLabel(prev->number, prev->clip.name));
            } else if (prev && rc.clip.End() <= prev->clip.End()) {
                // For example, a clip from 2 to 4 after one from 0 to 5: it would begin and end
                // within the other, leaving no side on which to hand over.
                Problem(clipWhere, "lies inside " + ClipLabel(prev->number, prev->clip.name));
            } else if (before && rc.clip.start < before->clip.End()) {
                // For example, with clips kept from 0 to 4 and from 3 to 6, one from 3.5 to 8 is
                // refused: between 3.5 and 4 three clips would be active. One from 4 to 8 passes,
                // since touching an end is no overlap.
                Problem(clipWhere, "overlaps two clips; a clip may only cross-fade with its neighbours");
            } else if (prev && rc.clip.start < prev->clip.End() && !HasCaps(kind->clipCaps, ClipCaps::Blending)) {
                Problem(clipWhere, "overlaps " + ClipLabel(prev->number, prev->clip.name) + ", and " + kind->name +
                                       " clips do not blend");
            } else {
                // What is kept has strictly rising starts and strictly rising ends, and no clip
                // reaches past its direct neighbour. The pointers refer into the sorted vector,
                // which must not change from here on.
                kept.push_back(&rc);
            }
        }
        for (const ReadClip* rc : kept) track->clips.push_back(rc->clip);
        // Called last, when the clips are in their final order and no more will be added or
        // dropped.
        track->ResolveBlends();
        return track;
    }

    static std::string ClipName(const Json& c) {
        return c.is_object() && c.contains("name") && c["name"].is_string() ? c["name"].get<std::string>() : "";
    }

    // A missing key counts as success and leaves the default in place, so a required key needs its
    // own contains test at the call. NaN and infinity are refused, since they would upset the
    // sorting and the range checks.
    static bool ReadTime(const Json& c, const char* key, double& out) {
        if (!c.contains(key)) return true;
        if (!c[key].is_number() || !std::isfinite(c[key].get<double>())) return false;
        out = c[key].get<double>();
        return true;
    }

    // Carries on after a failure so that one load reports all it can find wrong with the clip; the
    // result says whether the clip may be used.
    bool ReadOne(const Json& c, const TrackKind& kind, const std::string& where, TimelineClip& clip) {
        if (!c.is_object()) {
            Problem(where, "a clip is an object");
            return false;
        }
        bool ok = true;
        auto fail = [&](const std::string& message) {
            Problem(where, message);
            ok = false;
        };
        // Does not go through fail: a misspelt or extra key is reported but the clip is still
        // used.
        for (auto& [key, _] : c.items())
            if (!CLIP_KEYS.contains(key)) Problem(where, "unknown key '" + key + "'");
        clip.name = ClipName(c);
        if (!c.contains("start") || !ReadTime(c, "start", clip.start) || clip.start < 0)
            fail("\"start\" must be a time of 0 or more");
        if (!c.contains("duration") || !ReadTime(c, "duration", clip.duration) || clip.duration <= 0)
            fail("\"duration\" must be a time above 0");
        if (!ReadTime(c, "easeInDuration", clip.easeInDuration) || clip.easeInDuration < 0)
            fail("\"easeInDuration\" must be a time of 0 or more");
        if (!ReadTime(c, "easeOutDuration", clip.easeOutDuration) || clip.easeOutDuration < 0)
            fail("\"easeOutDuration\" must be a time of 0 or more");
        // Checked only while all four times are good, to avoid a second message that merely
        // follows from the first. For example, an ease-in of 1 and an ease-out of 1.5 do not fit a
        // clip of 2.
        if (ok && clip.easeInDuration + clip.easeOutDuration > clip.duration)
            fail("its ease-in and ease-out together last longer than the clip");
        bool blends = HasCaps(kind.clipCaps, ClipCaps::Blending);
        if (!blends && (clip.easeInDuration > 0 || clip.easeOutDuration > 0))
            fail(kind.name + " clips do not blend: no ease-in or ease-out");
        auto curve = [&](const char* key, Ease& out) {
            if (!c.contains(key)) return;
            const Json& v = c[key];
            if (!v.is_number_integer() || !IsValidEase(static_cast<Ease>(v.get<std::int64_t>())))
                fail(std::string("\"") + key + "\" must be an ease (0 to " + std::to_string(EASE_COUNT - 1) + ")");
            else
                out = static_cast<Ease>(v.get<std::int32_t>());
        };
        curve("blendInCurve", clip.blendInCurve);
        curve("blendOutCurve", clip.blendOutCurve);
        bool extrapolates = HasCaps(kind.clipCaps, ClipCaps::Extrapolation);
        auto extrapolation = [&](const char* key, ClipExtrapolation& out) {
            if (!c.contains(key)) return;
            const Json& v = c[key];
            // Compared as 64-bit values before the narrowing below, so 4294967296 is refused
            // rather than wrapping to 0.
            if (!v.is_number_integer() || (v.get<std::int64_t>() != 0 && v.get<std::int64_t>() != 1)) {
                fail(std::string("\"") + key + "\" must be 0 (none) or 1 (hold)");
                return;
            }
            out = static_cast<ClipExtrapolation>(v.get<std::int32_t>());
            // An explicit 0 is accepted for every kind; only asking for a hold needs the
            // capability.
            if (out != ClipExtrapolation::None && !extrapolates)
                fail(kind.name + " clips do not extrapolate: \"" + key + "\" must be 0");
        };
        extrapolation("preExtrapolation", clip.preExtrapolation);
        extrapolation("postExtrapolation", clip.postExtrapolation);

        // Made even without a template, so each accepted clip has an asset, holding whatever
        // createClip set.
        std::unique_ptr<ClipAsset> asset = kind.createClip();
        if (c.contains("template")) {
            const Json& fields = c["template"];
            if (!fields.is_object()) {
                fail("\"template\" is an object of the clip's fields");
            } else {
                ClipFieldContext ctx(_problems, where);
                for (auto& [field, value] : fields.items()) {
                    // The kind lists its clip fields and each entry knows how to read its own
                    // value into the asset, so this loop needs no knowledge of the concrete clip
                    // type.
                    const ClipFieldInfo* info = kind.FindClipField(field);
                    if (!info)
                        fail(kind.name + " clips have no field '" + field + "'");
                    else if (!info->read(*asset, value, ctx))
                        fail("field '" + field + "' has a value of the wrong type");
                }
            }
        }
        // Shared and const from here on: copying the clip into its track copies the pointer, and
        // both copies refer to one asset.
        clip.asset = std::shared_ptr<const ClipAsset>(std::move(asset));
        return ok;
    }

    std::string _source;
    std::vector<std::string> _problems;
};

// Holding the document keeps it alive, so its address cannot be reused by a newer one and
// comparing pointers is enough to tell whether the parse is current.
struct CachedTimeline {
    std::shared_ptr<const Json> document;
    std::shared_ptr<const TimelineAsset> asset;
};

}  // namespace

TimelineParse ParseTimeline(const Json& document, std::string source) { return Reader(std::move(source)).Read(document); }

std::shared_ptr<const TimelineAsset> LoadTimeline(const std::string& path) {
    // Parsed timelines follow the asset layer's resource cache: a new content root (or a
    // cleared cache) gives a new document, which is parsed afresh.
    static std::map<std::string, CachedTimeline, std::less<>> cache;
    std::shared_ptr<const Json> doc = Assets::Get().LoadResource(path);
    if (!doc) {
        // Forgets the old parse when the resource no longer loads. Players that already hold the
        // asset keep it through their own shared pointer.
        cache.erase(path);
        return nullptr;
    }
    auto it = cache.find(path);
    // Compares identity, not content: the same document object gives back the same asset, without
    // parsing or reporting again.
    if (it != cache.end() && it->second.document == doc) return it->second.asset;
    TimelineParse parsed = ParseTimeline(*doc, "resources/" + path + ".json");
    // Reached once for each new document, so playing a flawed timeline repeatedly does not repeat
    // its messages.
    data::ReportProblems(parsed.problems);
    CachedTimeline& entry = cache[path];
    entry.document = doc;
    // Replaces the earlier entry for this path, if there was one. The asset is stored even when
    // problems were found, so a flawed timeline plays with the tracks and clips that could be
    // read.
    entry.asset = parsed.asset;
    return entry.asset;
}

}  // namespace engine::timeline
