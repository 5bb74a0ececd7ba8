/*
 * Keeps graphics listed in Renderables<Graphic> from enable to disable.
 */
#include "engine/ui/Graphic.h"

#include "engine/render/Renderables.h"

namespace engine::ui {

void Graphic::OnEnable() { Renderables<Graphic>::Add(this); }
void Graphic::OnDisable() { Renderables<Graphic>::Remove(this); }

}  // namespace engine::ui
