/*
 * Ties each interface component type to a name and its settable members to field names, so scene
 * data can fill them in. Members inherited from Graphic or Selectable are listed again under each
 * concrete component, so a new shared field has to be added to each chain that should offer it.
 */
#include "engine/ui/UiComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

void RegisterUiComponents() {
    auto& r = data::ComponentRegistry::Get();
    // Only the inputs of layout are offered; the canvas rectangle, screen transform and order are
    // rewritten by each layout pass.
    r.Add<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("pivot", &RectTransform::pivot);
    // Canvases are laid out by ascending sortingOrder, so a higher one draws on top and is hit
    // first.
    r.Add<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
    // Groups combine down the tree: alpha 0.5 inside alpha 0.5 shows at 0.25, and one false flag
    // holds for the whole branch.
    r.Add<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    // Layout overwrites the children's anchoredPosition.x: three active children at spacing 10 get
    // -10, 0 and 10.
    r.Add<HorizontalLayout>("HorizontalLayout").Field("spacing", &HorizontalLayout::spacing);
    // A drawable sprite wins over slicedSprite, and both win over the box styling. Straight fills
    // start from the right or top when fillOrigin is 1; radial ones take 0 to 3 as bottom, right,
    // top, left.
    r.Add<Image>("Image")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("sprite", &Image::sprite)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("gradient", &Image::gradient)
        .Field("gradientColor", &Image::gradientColor)
        .Field("outlineWidth", &Image::outlineWidth)
        .Field("outlineColor", &Image::outlineColor)
        .Field("shadowColor", &Image::shadowColor)
        .Field("shadowOffset", &Image::shadowOffset)
        .Field("shadowBlur", &Image::shadowBlur)
        .Field("slicedSprite", &Image::slicedSprite)
        .Field("sliceBorder", &Image::sliceBorder)
        .Field("slicePixelSize", &Image::slicePixelSize);
    // Alignment 0 is left, 2 is right, and other values centre the text.
    r.Add<Text>("Text")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment);
    // Press is registered as an operation, a method reached by name, not a stored value.
    r.Add<Button>("Button")
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("pressedTint", &Selectable::pressedTint)
        .Field("pressScale", &Selectable::pressScale)
        .Field("onClick", &Button::onClick)
        .Operation("Press", &Button::Press);
    r.Add<Toggle>("Toggle")
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("pressedTint", &Selectable::pressedTint)
        .Field("pressScale", &Selectable::pressScale)
        .Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged);
}

}  // namespace engine::ui
