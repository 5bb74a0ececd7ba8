#pragma once
// TournamentBoardPanel: the tournament board, after the boss-end screen. It shows the three
// bosses of the tournament with their pictures and names and, through its animator, how many of
// them are defeated: it opens in the state before the latest victory and moves on to the new one
// once it is on screen. After the third victory it shows the tournament's prize as the boss-end
// screen claimed and paid it (the board pays nothing itself: one tournament, one payment), and
// every showing offers only OK.
//
// The bosses come from the game logic's list, as many as it has: a short list, or an entry
// without a boss record, leaves those places without a picture and named "?". The defeated
// count is the game logic's, which follows the saved cup count (GameLogic.h).
//
// The animator (the controller "Animators/TournamentBoard") has the states "Boss State 0" to
// "Boss State 3", the integer "BossesDefeated" and the trigger "ClaimGift" (the prize's state once
// it has been claimed); the board's marks of defeated bosses follow its state. The layout binds
// Prepare to the start of the board panel's show, ChangeState to its end and OnOk to the button.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class EndBossPanel;
class Panel;

class TournamentBoardPanel : public engine::Component {
public:
    static constexpr const char* BOSSES_DEFEATED = "BossesDefeated";
    static constexpr const char* CLAIM_GIFT = "ClaimGift";
    static constexpr const char* UNKNOWN_BOSS = "?";
    static constexpr int BOSSES = 3;

    engine::Ref<Panel> panel;
    engine::Ref<engine::Animator> tournamentBoard;
    engine::Ref<Panel> okButton;
    engine::Ref<engine::ui::Image> boss1Icon;
    engine::Ref<engine::ui::Text> boss1Name;
    engine::Ref<engine::ui::Image> boss2Icon;
    engine::Ref<engine::ui::Text> boss2Name;
    engine::Ref<engine::ui::Image> boss3Icon;
    engine::Ref<engine::ui::Text> boss3Name;
    // Each boss's "defeated" look, in board order; shown for the bosses the animator's state
    // counts as defeated.
    std::vector<engine::Ref<engine::SceneObject>> defeatedMarks;
    engine::Ref<engine::SceneObject> coinContainer;
    engine::Ref<engine::ui::Text> coinValue;
    engine::Ref<engine::SceneObject> skinContainer;
    engine::Ref<engine::ui::Image> skinIcon;
    // The screen that claims the prize; the board shows what it paid.
    engine::Ref<EndBossPanel> endBossPanel;

    // Puts the prize away and the OK row too, fills in the bosses and opens in the state before
    // the latest victory.
    void Prepare();
    // Moves to the defeated count now; shows the prize after the third victory; offers OK.
    void ChangeState();
    // Plays "Boss State <defeated>" (0 for a value outside 1..3) and rests there.
    void SetState(int defeated);
    void OnOk();

    // The state the board's animator is in, as a count of defeated bosses (-1 without one).
    int ShownDefeated() const;

    static void Describe();

protected:
    void LateUpdate() override;

private:
    static std::string StateName(int defeated);
};

}  // namespace game
