#pragma once
// Graphics of the user interface: what an element draws inside its rectangle.
//   Image: a plain coloured rectangle, or the picture its `sprite` names (Sprite.h) fitted
//     into the rectangle keeping its aspect and tinted by `color` (white shows the picture's
//     own colours); optionally filled only in part — horizontally, vertically or radially (a
//     progress bar, a timer ring) — by `fillAmount`, over the rectangle or over the picture.
//     Without a picture the rectangle may be styled as a card or a button is: rounded corners,
//     a two-colour gradient, an outline and a soft drop shadow. These are drawn by the
//     interface's shader from the distance to a rounded box, so edges stay smooth at any size
//     and no texture is needed; a horizontal or vertical fill cuts the styled box straight
//     across (a rounded bar filling up), a radial fill draws the plain rectangle's wedge.
//   Text: a line or lines of text in the element's rectangle, from the shared glyph atlas
//     (colour emoji included), `fontSize` in canvas units.
// A graphic with `raycastTarget` takes presses inside its rectangle: they go to the buttons
// above it, and do not reach the ice.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine::ui {

class Graphic : public Component {
public:
    // The intended colour: what the data and the game set. A held button darkens what is shown
    // without touching it, so a colour set meanwhile is the one shown once the button is let go.
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    // `color` with the red, green and blue scaled by the press tint: what is drawn.
    Color ShownColor() const { return Shown(color); }
    // Any of the graphic's colours as the press shows it.
    Color Shown(const Color& c) const { return {c.r * _pressTint, c.g * _pressTint, c.b * _pressTint, c.a}; }
    // 1 shows `color` as it is; a button sets its `pressedTint` here while held.
    void SetPressTint(float tint) { _pressTint = tint; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _pressTint = 1;
};

class Image : public Graphic {
public:
    enum class FillMethod : std::int32_t { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };
    // The picture drawn in the rectangle: a resource path such as "Sprites/Skins/Player03"
    // (content/resources/<path>.json); empty, or a picture that cannot be drawn (missing,
    // damaged, of an unknown kind: logged once), draws the plain colour.
    std::string sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    // Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    // Radial360: 0 from the bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    // The styled box (no picture; all in canvas units). Any of them set draws the box through
    // the shader instead of as a plain quad.
    enum class Gradient : std::int32_t { None = 0, Vertical = 1, Horizontal = 2 };
    float cornerRadius = 0;  // at most half the shorter side
    // Vertical: `color` at the top, `gradientColor` at the bottom; horizontal: left to right.
    Gradient gradient = Gradient::None;
    Color gradientColor{1, 1, 1, 1};
    float outlineWidth = 0;  // drawn inside the rectangle, the fill inset by it
    Color outlineColor{0, 0, 0, 1};
    // A copy of the box behind it, moved by `shadowOffset` (y up: (6, -8) falls below-right)
    // and softened over `shadowBlur`; a transparent `shadowColor` draws none.
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{0, 0};
    float shadowBlur = 0;

    // A nine-slice picture (NineSlice.h) drawn over the rectangle instead of the styled box: a
    // resource path such as "Ui/Frame" (content/resources/Ui/Frame.png), its borders (left,
    // bottom, right, top, in the picture's pixels) kept unscaled at `slicePixelSize` canvas units
    // a pixel, tinted by `color`. A file that cannot be read draws the box or the plain colour.
    std::string slicedSprite;
    Vec4 sliceBorder{0, 0, 0, 0};
    float slicePixelSize = 1;

    bool IsStyledBox() const {
        return cornerRadius > 0 || gradient != Gradient::None || outlineWidth > 0 || shadowColor.a > 0;
    }
};

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 48;  // canvas units from one line to the next
    int alignment = 1;    // 0 left, 1 centre, 2 right (vertically centred)

    Text() { raycastTarget = false; }
};

}  // namespace engine::ui
