#pragma once
// ChoosePrizeController: one chest of the key chest. While closed its button takes presses; the
// screen (LotteryPanelController) opens it, shows the prize object it hides and closes it again
// for the next showing. The chest's animator plays "Empty" while closed and "OpenChest" once
// opened; the chest's image shows the closed or the open chest picture.
//
// Closed is a state of its own, not the button's interactable flag: a chest that is still
// zooming in is closed but cannot be pressed yet, and counting it as opened would end the
// lottery early.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Animator;
}

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace game {

class Panel;

class ChoosePrizeController : public engine::Component {
public:
    static constexpr const char* OPEN_STATE = "OpenChest";
    static constexpr const char* EMPTY_STATE = "Empty";

    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::Animator> chestAnimator;
    // The chest picture, swapped between the closed and the open one.
    engine::Ref<engine::ui::Image> chestImage;
    std::string closedSprite = "Sprites/Icons/Chest";
    std::string openedSprite = "Sprites/Icons/ChestOpen";
    engine::Color closedColor{1, 1, 1, 1};
    engine::Color openedColor{1, 1, 1, 1};

    // Closed: pressable (once it has zoomed in) and playing "Empty".
    void Show();
    // Opened: not pressable, playing "OpenChest".
    void Hide();
    // True while the chest is closed.
    bool IsShown() const { return _closed; }

    // The prize object shown when the chest opens (none before the first showing).
    Panel* Prize() const;
    void SetPrize(Panel* prize);
    // The chest's position in the screen's chest list.
    int Index() const { return _index; }
    void SetIndex(int index) { _index = index; }

    static void Describe();

private:
    void Play(int stateHash);

    engine::Ref<Panel> _prize;
    int _index = 0;
    bool _closed = true;
};

}  // namespace game
