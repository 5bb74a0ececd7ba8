/*
 * Fades an image through its alpha and reads or writes the image and rectangle pair as scene data,
 * with Read and Write using the same two keys.
 */
#include "ui/ImageContainer.h"

#include <algorithm>

namespace game {

void ImageContainer::SetAlpha(float value) {
    if (image) image->color.a = std::clamp(value, 0.0f, 1.0f);
}

}  // namespace game

namespace engine::data {

bool FieldCodec<game::ImageContainer>::Read(const Json& j, game::ImageContainer& out, ReadContext& ctx) {
    if (!j.is_object()) return false;
    bool ok = true;
    // An absent key leaves its member unchanged and is no error; a failed first reference still
    // lets the second be read.
    if (auto it = j.find("rectTransform"); it != j.end())
        ok &= FieldCodec<Ref<ui::RectTransform>>::Read(*it, out.rectTransform, ctx);
    if (auto it = j.find("image"); it != j.end()) ok &= FieldCodec<Ref<ui::Image>>::Read(*it, out.image, ctx);
    return ok;
}

Json FieldCodec<game::ImageContainer>::Write(const game::ImageContainer& v, WriteContext& ctx) {
    return Json{{"rectTransform", FieldCodec<Ref<ui::RectTransform>>::Write(v.rectTransform, ctx)},
                {"image", FieldCodec<Ref<ui::Image>>::Write(v.image, ctx)}};
}

}  // namespace engine::data
