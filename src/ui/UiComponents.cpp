/*
 * Enters the user-interface components in the engine's registry by calling each type's static
 * Describe in turn. A component added to this list needs both its header included above and its
 * call below.
 */
#include "ui/UiComponents.h"

#include "ui/ButtonContentOffset.h"
#include "ui/ChoosePrizeController.h"
#include "ui/CompleteLevelPanel.h"
#include "ui/CupPanel.h"
#include "ui/EndBossPanel.h"
#include "ui/ContinuePanel.h"
#include "ui/EndBonusLevelPanelController.h"
#include "ui/GiftPanel.h"
#include "ui/LevelFailedPanel.h"
#include "ui/LevelProgressItem.h"
#include "ui/LotteryPanelController.h"
#include "ui/OpenSkinPanel.h"
#include "ui/Panel.h"
#include "ui/QualityToggle.h"
#include "ui/PlayScreenButtons.h"
#include "ui/SaveNotice.h"
#include "ui/SettingsPanelController.h"
#include "ui/ShotsBar.h"
#include "ui/ShotsPanel.h"
#include "ui/SkinProgressPanel.h"
#include "ui/TournamentBoardPanel.h"
#include "ui/SkinSlotButton.h"
#include "ui/StoreByCoinsPanel.h"
#include "ui/StoreByCupsPanel.h"
#include "ui/StoreByKeysPanel.h"
#include "ui/StoreByPercentPanel.h"
#include "ui/StorePanelController.h"
#include "ui/TopBand.h"
#include "ui/UIScaler.h"

namespace game {

// Has to run before scene data naming these components is read, since these calls are what make
// their names known.
void RegisterUiComponents() {
    Panel::Describe();
    ButtonContentOffset::Describe();
    // Registers the type's name alone, with no fields: the scaler takes its settings from the
    // screen and its canvas.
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
    QualityToggle::Describe();
    EndBonusLevelPanelController::Describe();
    GiftPanel::Describe();
    CupPanel::Describe();
    EndBossPanel::Describe();
    // Besides the name, this registers the fields and operations that the layout binds to.
    TournamentBoardPanel::Describe();
    SkinSlotButton::Describe();
    StoreByCoinsPanel::Describe();
    StoreByKeysPanel::Describe();
    StoreByPercentPanel::Describe();
    StoreByCupsPanel::Describe();
    StorePanelController::Describe();
    SettingsPanelController::Describe();
    PlayScreenButtons::Describe();
    // Also a name alone, as the band works out its rectangle itself.
    TopBand::Describe();
}

}  // namespace game
