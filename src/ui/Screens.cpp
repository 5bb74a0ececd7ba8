/*
 * Looks screens up by name and matches the table's object names against the scene's panels; the
 * pointers returned point into SCREENS and stay valid for the whole run.
 */
#include "ui/Screens.h"

#include "engine/World.h"
#include "ui/Panel.h"

namespace game {

const ScreenInfo* FindScreen(std::string_view name) {
    for (const ScreenInfo& s : SCREENS)
        if (s.name == name) return &s;
    return nullptr;
}

std::vector<const ScreenInfo*> ShownScreens() {
    std::vector<const ScreenInfo*> shown;
    std::vector<Panel*> panels = engine::World::Get().FindObjectsOfType<Panel>();
    for (const ScreenInfo& s : SCREENS) {
        for (Panel* p : panels) {
            if (p->GetSceneObject().Name() != s.panelObject) continue;
            if (p->IsShown() && p->GetSceneObject().ActiveInHierarchy()) {
                shown.push_back(&s);
                // One match is enough: two panels on objects of the same name still list the
                // screen once.
                break;
            }
        }
    }
    return shown;
}

}  // namespace game
