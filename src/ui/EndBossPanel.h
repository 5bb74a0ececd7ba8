#pragma once
// EndBossPanel: the boss-end screen, after a won boss level. The cup just won grows in the middle
// of the screen, the row of cups grows in under it, and the cup flies into its slot; then the
// gift's ring fills by one third for this cup. Before the third cup the screen offers OK; with
// the third the gift is ready, and its claim pays the tournament's prize (TournamentPrize.h): the
// first cup skin not owned yet, worn at once, or coins that fly to the coin counter when OK is
// pressed. This screen is the prize's only payer: the tournament board after it shows what was
// paid.
//
// Paying. The prize goes through Payouts when it is claimed: a skin is owned, worn and saved (and
// the saved cup count goes back to 0, the tournament being over); coins are credited and saved at
// the claim, held back on the counter until their flight lands them. So a game closed on this
// screen has lost nothing, and the flight only moves the display.
//
// One showing, one prize: everything the screen decided (the cup count it read, the prize type,
// the amount) is set again when it is prepared (InitState), so OK pays out only a prize claimed
// in the same showing, and a second claim or a second OK does nothing.
//
// The layout binds EnablePanel to the start of the screen panel's show, and OnClaim and OnOk to
// the buttons. Missing optional parts (rays, ring, arrow, a cup row without slots) are skipped
// and the sequence goes on.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/DesignerEvent.h"
#include "engine/Object.h"
#include "ui/ImageContainer.h"
#include "ui/TournamentPrize.h"

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class CupPanel;
class Panel;
class RewardCoinFlight;

class EndBossPanel : public engine::Component {
public:
    using PrizeType = TournamentPrize::PrizeType;

    static constexpr const char* GIFT_IDLE_STATE = "caps_gift_idle";
    static constexpr const char* GIFT_READY_STATE = "caps_gift_ready";
    static constexpr int TOURNAMENT_CUPS = 3;
    static constexpr float CUP_GROW_DELAY = 0.3f;
    static constexpr float CUP_GROW_DURATION = 1.0f;
    static constexpr float CUP_GROW_SCALE = 3.0f;
    static constexpr float CUPS_SHOW_DURATION = 0.5f;
    static constexpr float CUP_MOVE_DELAY = 0.5f;
    static constexpr float CUP_MOVE_DURATION = 0.5f;
    static constexpr float RING_FILL_DELAY = 0.5f;
    static constexpr float RING_FILL_DURATION = 0.5f;
    static constexpr float OK_AFTER_CLAIM = 2.0f;     // seconds from a claim to the OK row
    static constexpr float HIDE_AFTER_FLIGHT = 1.0f;  // seconds from the last coin to the hide
    static constexpr int FLYING_COINS = 50;

    engine::Ref<Panel> panel;
    engine::Ref<Panel> okButton;
    engine::Ref<Panel> claimButton;
    engine::Ref<Panel> lightStreaks;
    engine::Ref<Panel> giftIcon;  // its object's Animator has GIFT_IDLE_STATE and GIFT_READY_STATE
    engine::Ref<engine::ui::Image> giftIconProgress;  // the ring, filled one third per cup
    engine::Ref<Panel> skinIcon;
    ImageContainer achievedCup;
    // The arrow pointing at the gift; a CanvasGroup on its rectangle's object fades the whole
    // arrow together with its image.
    ImageContainer arrow;
    engine::Ref<CupPanel> cupPanel;
    engine::Ref<engine::ui::Image> skinIconImage;
    engine::Ref<Panel> coinContainer;
    engine::Ref<engine::ui::RectTransform> coinIconTransform;  // where prize coins start flying
    engine::Ref<engine::ui::Text> coinValueText;
    engine::Ref<engine::ui::RectTransform> canvasTransform;         // parent of flying coins
    engine::Ref<engine::ui::RectTransform> targetCoinIconPosition;  // the coin counter's icon
    std::string coinIconTemplate;

    // The screen's sequence, from the start of its show.
    void EnablePanel();
    void OnClaim();
    void OnOk();

    // The steps of the sequence.
    void InitState();
    void MoveAchievedCup();
    void ShowGiftIcon();
    void OpenCoins(int amount);
    void OpenSkinPerCup(const std::string& skinName);
    void CoinsFlight();

    // What this showing read and decided (for tests and the debugger).
    int CupCount() const { return _cupCount; }
    PrizeType GetPrizeType() const { return _prizeType; }
    // The coin prize still to land on the counter (counts down during the flight).
    int RewardCoinCount() const { return _rewardCoinCount; }
    // The prize claimed in this showing; Undef before a claim.
    const TournamentPrize& ClaimedPrize() const { return _claimed; }

    static void Describe();

    EndBossPanel();
    ~EndBossPanel() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The achieved cup shrinks back and moves into the newest slot of the row.
    void FlyCupToItsSlot();
    void SetArrowAlpha(float alpha);
    void PlayGift(const char* state);
    // Lands what is left of the coins in flight (the screen is leaving or showing again).
    void LandRest();

    int _cupCount = 0;
    int _rewardCoinCount = 0;
    PrizeType _prizeType = PrizeType::Undef;
    TournamentPrize _claimed;
    bool _flightStarted = false;
    // The coin prize's payment and its flight to the counter (made in Awake).
    std::unique_ptr<RewardCoinFlight> _flight;
    engine::ScopedListener<> _hideListener;
};

}  // namespace game
