#pragma once
// ImageContainer: an image of a screen together with its rectangle, configured as one value
// inside a screen component ({"rectTransform": {"ref": id}, "image": {"ref": id}} in scene data).
#include "engine/Object.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

struct ImageContainer {
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::Image> image;

    // The image's alpha, clamped to [0, 1]; its colour is kept. Nothing without an image.
    void SetAlpha(float value);
};

}  // namespace game

namespace engine::data {

template <>
struct FieldCodec<game::ImageContainer> {
    static bool Read(const Json& j, game::ImageContainer& out, ReadContext& ctx);
    static Json Write(const game::ImageContainer& v, WriteContext& ctx);
};

}  // namespace engine::data
