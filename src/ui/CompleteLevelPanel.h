#pragma once
// CompleteLevelPanel: the level-complete screen. It shows the level number, a strip with one item
// per level of the current chapter, and the skin-progress bar; the won level's item ticks over to
// completed and fills, the bar grows by the level's progress, and then one row of buttons comes
// up: take the skin a full bar unlocks (through a rewarded advert) or decline it, go to the key
// chest, go to the boss level, or plainly go on. Leaving asks for the rate-the-app pop-up.
//
// The strip is built once per run (Setup, at start-up, from the item templates named below) and
// reused for every won level. The bar's gain is saved when the screen is prepared, before any
// animation, so leaving the game during it loses nothing. The layout binds OnCompleteLevel and
// AnimateProgress to the screen's show flow and the five button handlers to their buttons; it
// must let LevelEndProgress reach the screen for the won level before OnCompleteLevel.
//
// Missing optional parts (markers, bars, a strip item whose template did not load, the pop-up)
// are skipped and the sequence goes on, so the screen never waits for a part it does not have.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Object.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class LevelProgressItem;
class OpenSkinPanel;
class Panel;
class SkinProgressPanel;

class CompleteLevelPanel : public engine::Component {
public:
    static constexpr const char* SHOW_STATE = "complete_level_show";
    static constexpr float BAR_DURATION = 1.0f;
    static constexpr float ITEM_FILL_DURATION = 0.4f;
    static constexpr int FULL_PROGRESS = 100;
    static constexpr int CHEST_KEYS = 3;

    engine::Ref<Panel> panel;
    engine::Ref<SkinProgressPanel> skinProgressPanel;
    engine::Ref<engine::SceneObject> levelProgressContainer;
    engine::Ref<engine::SceneObject> loadingIconGo;
    engine::Ref<engine::ui::Button> getItButton;
    engine::Ref<Panel> lightStreaks;
    engine::Ref<Panel> getItButtonPanel;
    engine::Ref<Panel> loseItButtonPanel;
    engine::Ref<Panel> chestRoomButtonPanel;
    engine::Ref<Panel> cupFinalButtonPanel;
    engine::Ref<Panel> nextButtonPanel;
    engine::Ref<OpenSkinPanel> openSkinPanel;
    // The key chest's screen, shown when this screen has gone after the chest-room row.
    engine::Ref<Panel> keyChestPanel;
    engine::Ref<engine::ui::Text> headerLevelNum;
    // Template keys of the strip items, by level type, and for the strip's last position.
    std::string simpleProgressItem;
    std::string coinProgressItem;
    std::string bossProgressItem;
    std::string simpleLastProgressItem;
    std::string coinLastProgressItem;
    std::string bossLastProgressItem;

    // Builds the strip, one item after another; returns at its first wait.
    void Setup();
    void OnLevelEndProgress(int value);
    void OnCompleteLevel();
    void AnimateProgress();
    void TryOpenSkin();
    void ShowButtons();

    void OnGetIt();
    void OnLoseIt();
    void OnChestRoom();
    void OnNext();
    void OnCupFinal();

    // True when every skin unlocked by the bar is owned (also for none).
    static bool IsSkinPerPercentCompletedAll();
    // The first index from `lastSkinIndex` on whose skin is not owned, else the first such index
    // before it, else -1.
    static int GetFreeSkinIndex(const std::vector<std::string>& skinList, int lastSkinIndex);

    void SetupProgress(int index);
    void HideAllButtons();
    // Hides the screen (animated), `onHideEnd` running once when it is hidden; asks for the
    // rate-the-app pop-up.
    void HidePanelAndShowRate(std::function<void()> onHideEnd);
    void NextLevel();
    // The key chest, or the next level when the scene has no key chest.
    void ShowKeyChest();
    void ShowOpenedSkinPanel(const std::string& skinName);

    // What this run of the screen shows (for tests and the debugger).
    int LastLevelIndex() const { return _lastLevelIndex; }
    int ShownSkinProgress() const { return _skinProgress; }
    int LevelEndProgress() const { return _levelEndProgress; }
    // The strip in chapter order; an entry is empty where the item's template did not load.
    const std::vector<engine::Ref<LevelProgressItem>>& ProgressItems() const { return _progressItems; }
    bool IsSetUp() const { return _setUp; }

    static void Describe();

    void OnDestroy() override;

private:
    engine::Coroutine SetupRoutine();
    const std::string& TemplateKey(int position, int count) const;
    LevelProgressItem* Item(int index) const;
    void BarStep();
    void FillStep();
    static std::string IconOf(const std::string& skinName);

    int _lastLevelIndex = 0;
    int _skinProgress = 0;
    int _levelEndProgress = 0;
    std::vector<engine::Ref<LevelProgressItem>> _progressItems;
    std::vector<engine::Ref<Panel>> _panelList;
    bool _subscribed = false;
    bool _setUp = false;
};

}  // namespace game
