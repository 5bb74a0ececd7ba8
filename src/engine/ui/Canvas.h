#pragma once
// Canvas: the root of a user interface drawn over the game, in screen space. Its scaler fits a
// layout made for `referenceResolution` to any screen: the scale factor is the reference-to-
// screen ratio of the width, of the height, or between them (`matchWidthOrHeight` 0 = width,
// 1 = height, blended logarithmically as canvas scalers do), so a phone layout keeps its
// proportions on every aspect. Canvases draw in `sortingOrder`, after the 3D scene.
//
// HorizontalLayout (below): children in a row.
//
// CanvasGroup: fades and switches a whole branch of the interface: its alpha multiplies down
// the branch; `interactable` off makes the branch's buttons ignore presses; `blocksRaycasts`
// off lets presses pass through it (to the ice, or to what is behind).
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine::ui {

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    // Screen pixels per canvas unit on a screen of `width` x `height` pixels.
    float ScaleFactor(int width, int height) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// HorizontalLayout: lines its active children up in a row centred on its own pivot, `spacing`
// canvas units between their centres (a level strip, a row of icons); it sets their anchored
// x position at every layout, so children added at run time fall into line.
class HorizontalLayout : public Component {
public:
    float spacing = 100;
};

}  // namespace engine::ui
