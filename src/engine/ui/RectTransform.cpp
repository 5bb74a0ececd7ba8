/*
 * Computes an element's rectangle from its parent's, without changing either.
 */
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Rect RectTransform::LocalRect(const Rect& parent) const {
    Vec2 size = parent.Size();
    Vec2 anchorLo = parent.min + size * anchorMin;
    Vec2 anchorHi = parent.min + size * anchorMax;
    // Anchors 0 and 1 in a 200-wide parent with sizeDelta -20 give 180.
    Vec2 own = (anchorHi - anchorLo) + sizeDelta;
    Vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition;
    Rect r;
    r.min = pivotAt - own * pivot;
    r.max = r.min + own;
    return r;
}

}  // namespace engine::ui
