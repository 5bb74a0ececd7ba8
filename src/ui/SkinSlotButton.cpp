/*
 * Keeps a slot's open flag and its two looks in step, switching one object on and the other off.
 */
#include "ui/SkinSlotButton.h"

#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace game {

void SkinSlotButton::SetOpen(bool value) {
    // The flag starts false without touching either object, so a locked slot needs its
    // SetOpen(false) call as well.
    _isOpen = value;
    if (engine::SceneObject* locked = closeImage.Get()) locked->SetActive(!value);
    if (engine::SceneObject* unlocked = openImage.Get()) unlocked->SetActive(value);
}

void SkinSlotButton::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<SkinSlotButton>("SkinSlotButton")
        .Field("toggle", &SkinSlotButton::toggle)
        .Field("icon", &SkinSlotButton::icon)
        .Field("closeImage", &SkinSlotButton::closeImage)
        .Field("openImage", &SkinSlotButton::openImage);
}

}  // namespace game
