#pragma once
// TweenParams: the settings of one animation step (a duration, a start delay and an ease), as
// designers give them on a component: {"duration": s, "delay": s, "ease": n}. Each user sets its
// own defaults; a user may ignore the delay (the emotion bubbles do).
#include "engine/data/FieldCodec.h"
#include "engine/tween/Ease.h"

namespace game {

struct TweenParams {
    float duration = 0.5f;  // seconds
    float delay = 0;        // seconds
    engine::Ease ease = engine::Ease::InOutQuad;
};

}  // namespace game

namespace engine::data {

template <>
struct FieldCodec<game::TweenParams> {
    static bool Read(const Json& j, game::TweenParams& out, ReadContext& ctx);
    static Json Write(const game::TweenParams& v, WriteContext& ctx);
};

}  // namespace engine::data
