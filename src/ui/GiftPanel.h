#pragma once
// GiftPanel: the gift screen, offered after every few won simple levels. It shows a closed gift
// that a rewarded advert opens; the gift is a skin the player does not own yet (with the chance
// `gift_skin_chance`) or an amount of coins drawn when the screen is shown, from `gift_coin_min`
// up to but not including `gift_coin_max`. Collecting a coin gift flies the coins to the counter
// (paid and saved when the flight starts) and the screen hides a second after; a skin gift is
// owned and worn at once, and collecting only hides the screen.
//
// The gift is decided only after the advert has paid: an advert that fails closes the screen
// without a gift, and with no advert ready the open button is not interactable and shows the
// spinner. While the gift is closed a plain "no thanks" row lets the player leave without it, so
// a player without adverts is never held on the screen.
//
// A skin is drawn only from the catalogue's skins that are not owned; with none left the gift is
// coins. Saved names the catalogue no longer has do not count as owned skins.
//
// The layout binds EnablePanel to the start of the screen's show, OnOpen to the open button,
// OnCollect to the collect button and OnClose to the no-thanks button.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class Panel;
class RewardCoinFlight;

class GiftPanel : public engine::Component {
public:
    static constexpr const char* SHOW_STATE = "gift_screen_show";
    static constexpr int FLYING_COINS = 50;
    static constexpr float HIDE_AFTER_FLIGHT = 1.0f;  // seconds from the last coin to the hide

    engine::Ref<Panel> panel;
    engine::Ref<Panel> coinContainer;  // the coin gift
    engine::Ref<Panel> giftIcon;       // the closed gift
    engine::Ref<Panel> skinIcon;       // the skin gift
    engine::Ref<Panel> okButton;       // the collect row
    engine::Ref<engine::ui::Image> skinIconImage;
    engine::Ref<engine::SceneObject> loadingIconGo;
    engine::Ref<engine::ui::Button> openButton;
    engine::Ref<engine::ui::RectTransform> coinIconTransform;  // the coins start around it
    engine::Ref<engine::ui::Text> coinValueText;
    engine::Ref<engine::ui::RectTransform> canvasTransform;         // parent of the flying coins
    engine::Ref<engine::ui::RectTransform> targetCoinIconPosition;  // the coin counter
    std::string coinIconTemplate;
    engine::Ref<Panel> openRow;   // the open button's row, put away once it is pressed
    engine::Ref<Panel> closeRow;  // leaving without the gift, while it is closed

    GiftPanel();
    ~GiftPanel() override;

    // Prepares a showing: the gift closed, the coin amount drawn, the advert's availability.
    void EnablePanel();
    // The open button: the advert, then the gift.
    void OnOpen();
    // The collect button: the coins fly in, or (a skin) the screen hides.
    void OnCollect();
    // The no-thanks button: the screen hides without a gift.
    void OnClose();
    // Shows the coin gift with its amount.
    void OpenCoins();
    // Gives the skin (owned, worn, saved) and shows its icon.
    void OpenSkin(const std::string& skinName);
    // A skin of the catalogue not owned yet, picked at random; empty when every one is owned.
    std::string RandomSkinName() const;
    // Every skin of the catalogue is owned.
    static bool IsAllSkinOpened();
    // Whether a gift opened with the draw `draw` (0 to 1) is a skin: only while a skin is left,
    // and only for a draw below the chance (a draw of exactly 1 is coins even at chance 1).
    static bool IsSkinGift(float draw, float chance, bool allSkinsOwned);
    void CoinsFlight();

    // What this showing holds (for tests and the debugger).
    int RewardCoinCount() const { return _rewardCoinCount; }
    const std::string& GiftSkin() const { return _giftSkin; }
    bool IsOpened() const { return _isOpened; }

    static void Describe();

protected:
    void OnDestroy() override;

private:
    RewardCoinFlight& Flight();
    void HidePanel();

    int _rewardCoinCount = 0;
    std::string _giftSkin;
    bool _isOpening = false;  // the advert is playing
    bool _isOpened = false;
    bool _isCollected = false;
    std::unique_ptr<RewardCoinFlight> _flight;
};

}  // namespace game
