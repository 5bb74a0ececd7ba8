/*
 * Lays the band out afresh on each call from the screen, its safe area and the canvas scale,
 * keeping no state between calls.
 */
#include "ui/TopBand.h"

#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

void TopBand::Place() {
    auto* rect = GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    // The inset is in pixels; the band is laid out in its canvas's units.
    float scale = 1;
    // The nearest canvas above the band decides; without one the scale stays 1.
    for (engine::Node* n = GetNode().Parent(); n; n = n->Parent())
        if (auto* canvas = n->Owner().GetComponent<engine::ui::Canvas>()) {
            scale = canvas->ScaleFactor(engine::Camera::ScreenWidth(), engine::Camera::ScreenHeight());
            break;
        }
    rect->anchorMin = {0, 1 - engine::Camera::TOP_BAND_SHARE};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {0, 0};
    // Negative moves the band down from the top edge: a 90 pixel inset at scale 1.5 gives -60
    // units.
    rect->anchoredPosition = {0, -static_cast<float>(engine::Camera::SafeAreaTop()) / (scale > 0 ? scale : 1)};
}

void TopBand::Describe() { engine::data::ComponentRegistry::Get().Add<TopBand>("TopBand"); }

}  // namespace game
