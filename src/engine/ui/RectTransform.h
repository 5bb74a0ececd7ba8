#pragma once
// RectTransform: the rectangle of a user-interface element, laid out in its parent's rectangle
// as anchors, a pivot, a position and a size (the usual canvas layout):
//   - anchorMin / anchorMax: corners of the anchor box as fractions of the parent's rectangle;
//   - sizeDelta: the rectangle's size minus the anchor box's size;
//   - anchoredPosition: where the pivot sits, from the anchor box's point under the pivot;
//   - pivot: the point of the rectangle (fractions of its size) that is placed, and about which
//     the node's local scale (x, y) scales the element and its children.
// Units are the canvas's ("reference pixels", see Canvas), y up. The layout is worked out by
// UiSystem once a frame; the results (the rectangle on the screen in pixels, the alpha and the
// interactable state inherited from canvas groups, the drawing order) are read from here.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine::ui {

struct Rect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};
    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(const Vec2& p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// p' = p * scale + offset: canvas units of an element's parent to screen pixels.
struct Affine2 {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
    Vec2 Apply(const Vec2& p) const { return p * scale + offset; }
    Affine2 Then(const Affine2& outer) const { return {scale * outer.scale, offset * outer.scale + outer.offset}; }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    // The rectangle in the parent's canvas units for a parent rectangle `parent`.
    Rect LocalRect(const Rect& parent) const;

    // The layout's results (valid once UiSystem has laid the canvas out).
    const Rect& ScreenRect() const { return _screenRect; }  // pixels, origin bottom left
    const Rect& CanvasRect() const { return _canvasRect; }  // canvas units, in the parent's space
    float Alpha() const { return _alpha; }                   // canvas groups' alpha, multiplied
    bool Interactable() const { return _interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    int Order() const { return _order; }                     // drawing order; higher is in front
    const Affine2& ToScreen() const { return _toScreen; }   // own canvas units to pixels
    // The layout pass that last placed this element (0: never); elements not placed by the
    // latest pass (inactive, or outside any canvas) are not drawn and take no presses.
    std::uint64_t LaidOutPass() const { return _laidOutFrame; }

private:
    friend class UiSystem;
    Rect _screenRect;
    Rect _canvasRect;
    Affine2 _toScreen;
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    int _order = 0;
    std::uint64_t _laidOutFrame = 0;
};

}  // namespace engine::ui
