/*
 * Each LateUpdate projects the node's position to the screen, turns the canvas on or off by
 * whether that point lies beyond the near plane, and converts it to canvas units for the bubble.
 */
#include "crowd/EmotionBubble.h"

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

void EmotionBubble::LateUpdate() { Follow(); }

void EmotionBubble::Follow() {
    engine::Camera* camera = engine::Camera::Main();
    engine::ui::RectTransform* rect = bubble.Get();
    auto* canvas = GetComponent<engine::ui::Canvas>();
    if (!camera || !rect || !canvas) return;
    engine::Vec3 at = camera->WorldToScreenPoint(GetNode().Position());
    bool seen = at.z > camera->nearClipPlane;
    if (canvas->Enabled() != seen) canvas->SetEnabled(seen);
    if (!seen) return;
    float scale = canvas->ScaleFactor(engine::Camera::ScreenWidth(), engine::Camera::ScreenHeight());
    if (scale <= 0) return;
    // The projected point is divided by the scale factor: at scale 2, (400, 300) becomes (200,
    // 150) before the offset is added.
    rect->anchoredPosition = engine::Vec2(at.x, at.y) / scale + offset;
}

void EmotionBubble::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<EmotionBubble>("EmotionBubble")
        .Field("bubble", &EmotionBubble::bubble)
        .Field("offset", &EmotionBubble::offset);
}

}  // namespace game
