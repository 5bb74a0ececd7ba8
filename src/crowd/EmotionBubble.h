#pragma once
// EmotionBubble: keeps a figure's emotion bubble over its head. The bubble is interface, drawn
// over the scene on a canvas of its own (the root of the bubble template, made as a child of
// the figure's emotion node); every frame, after the camera has moved, the bubble is put at the
// point of the screen where that node is seen, `offset` canvas units above it. Behind the camera
// the canvas is switched off.
//
// The interface is laid out at the start of each frame, so the bubble drawn in a frame stands
// where the head was seen at the end of the frame before: one frame behind a moving camera,
// which a bubble that pops up for two seconds does not show.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace game {

class EmotionBubble : public engine::Component {
public:
    // The bubble: a child of this canvas, anchored at the canvas's bottom-left corner.
    engine::Ref<engine::ui::RectTransform> bubble;
    engine::Vec2 offset{0, 0};

    // Puts the bubble where the camera sees this object's node now.
    void Follow();

    static void Describe();

protected:
    void LateUpdate() override;
};

}  // namespace game
