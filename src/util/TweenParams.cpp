/*
 * Converts tween settings to and from a JSON object, handing each field to the codec of its own
 * type.
 */
#include "util/TweenParams.h"

namespace engine::data {

bool FieldCodec<game::TweenParams>::Read(const Json& j, game::TweenParams& out, ReadContext& ctx) {
    if (!j.is_object()) return false;
    // Working on a copy keeps the caller's defaults for absent keys and leaves `out` untouched on
    // failure: a valid duration followed by a bad ease changes nothing.
    game::TweenParams read = out;
    if (auto it = j.find("duration"); it != j.end() && !FieldCodec<float>::Read(*it, read.duration, ctx))
        return false;
    if (auto it = j.find("delay"); it != j.end() && !FieldCodec<float>::Read(*it, read.delay, ctx))
        return false;
    if (auto it = j.find("ease"); it != j.end() && !FieldCodec<engine::Ease>::Read(*it, read.ease, ctx))
        return false;
    out = read;
    return true;
}

Json FieldCodec<game::TweenParams>::Write(const game::TweenParams& v, WriteContext& ctx) {
    return Json{{"duration", FieldCodec<float>::Write(v.duration, ctx)},
                {"delay", FieldCodec<float>::Write(v.delay, ctx)},
                {"ease", FieldCodec<engine::Ease>::Write(v.ease, ctx)}};
}

}  // namespace engine::data
