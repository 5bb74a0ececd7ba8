#include "ui/UiComponents.h"

#include "ui/ButtonContentOffset.h"
#include "ui/ChoosePrizeController.h"
#include "ui/CompleteLevelPanel.h"
#include "ui/ContinuePanel.h"
#include "ui/LevelFailedPanel.h"
#include "ui/LevelProgressItem.h"
#include "ui/LotteryPanelController.h"
#include "ui/OpenSkinPanel.h"
#include "ui/Panel.h"
#include "ui/SaveNotice.h"
#include "ui/ShotsBar.h"
#include "ui/ShotsPanel.h"
#include "ui/SkinProgressPanel.h"
#include "ui/UIScaler.h"

namespace game {

void RegisterUiComponents() {
    Panel::Describe();
    ButtonContentOffset::Describe();
    UIScaler::Describe();
    ShotsBar::Describe();
    ShotsPanel::Describe();
    LevelFailedPanel::Describe();
    ContinuePanel::Describe();
    LevelProgressItem::Describe();
    SkinProgressPanel::Describe();
    OpenSkinPanel::Describe();
    CompleteLevelPanel::Describe();
    ChoosePrizeController::Describe();
    LotteryPanelController::Describe();
    SaveNotice::Describe();
}

}  // namespace game
