/*
 * Keeps enabled canvases listed in Renderables<Canvas> and computes their scale for a screen size.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderables.h"

namespace engine::ui {

float Canvas::ScaleFactor(int width, int height) const {
    if (width <= 0 || height <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // For a 1080 x 1920 reference, a 2160 x 1920 screen gives logs 1 and 0; match 0.5 yields
    // 2^0.5, about 1.41.
    float byWidth = std::log2(static_cast<float>(width) / referenceResolution.x);
    float byHeight = std::log2(static_cast<float>(height) / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

void Canvas::OnEnable() { Renderables<Canvas>::Add(this); }
void Canvas::OnDisable() { Renderables<Canvas>::Remove(this); }

}  // namespace engine::ui
