#include "ui/UiComponents.h"

#include "ui/ButtonContentOffset.h"
#include "ui/LevelFailedPanel.h"
#include "ui/Panel.h"
#include "ui/ShotsBar.h"
#include "ui/UIScaler.h"

namespace game {

void RegisterUiComponents() {
    Panel::Describe();
    ButtonContentOffset::Describe();
    UIScaler::Describe();
    ShotsBar::Describe();
    LevelFailedPanel::Describe();
}

}  // namespace game
