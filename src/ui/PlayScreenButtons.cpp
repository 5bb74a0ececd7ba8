/*
 * Polls the game's screens once per frame and switches the buttons' row to the opposite state,
 * using the list of panels that Start gathers by object name.
 */
#include "ui/PlayScreenButtons.h"

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/data/ComponentRegistry.h"
#include "ui/Panel.h"
#include "ui/Screens.h"

namespace game {

void PlayScreenButtons::Start() {
    _screens.clear();
    for (Panel* p : engine::World::Get().FindObjectsOfType<Panel>(true))
        for (const ScreenInfo& s : SCREENS)
            if (p->GetSceneObject().Name() == s.panelObject) _screens.emplace_back(p);
}

bool PlayScreenButtons::AnyScreenUp() const {
    // IsShown alone would also count a screen whose parent is inactive.
    for (const auto& ref : _screens)
        if (const Panel* p = ref.Get(); p && p->IsShown() && p->GetSceneObject().ActiveInHierarchy())
            return true;
    return false;
}

void PlayScreenButtons::Update() {
    Panel* row = buttons.Get();
    if (!row) return;
    const bool wanted = !AnyScreenUp();
    // Acts only on a difference, or Show and Hide would raise the row's events every frame.
    if (wanted != row->IsShown()) {
        if (wanted)
            row->Show(true);
        else
            row->Hide(true);
    }
}

void PlayScreenButtons::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<PlayScreenButtons>("PlayScreenButtons")
        .Field("buttons", &PlayScreenButtons::buttons);
}

}  // namespace game
