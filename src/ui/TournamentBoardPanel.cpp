/*
 * Runs the board in two steps: Prepare clears the last showing and rests one victory behind, then
 * ChangeState gives the animator the real count and, at three, reveals the prize. The animator's
 * state is what the marks go by: LateUpdate reads it back through ShownDefeated, so a mark appears
 * when the animation reaches its state and not when the count changes. Prepare has to come first,
 * because ChangeState only switches prize containers on and never off.
 */
#include "ui/TournamentBoardPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "core/GameLogic.h"
#include "engine/SceneObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Animator.h"
#include "engine/ui/Graphic.h"
#include "progression/AddressableManager.h"
#include "ui/EndBossPanel.h"
#include "ui/Panel.h"

namespace game {

namespace {

// The animator's names as numbers, once for the class.
const int BOSSES_DEFEATED_ID = engine::Animator::StringToHash(TournamentBoardPanel::BOSSES_DEFEATED);
const int CLAIM_GIFT_ID = engine::Animator::StringToHash(TournamentBoardPanel::CLAIM_GIFT);
// Compared as text in ShownDefeated, so it has to match the state's name in the animator
// controller exactly.
const char* const GIFT_CLAIMED_STATE = "Gift Claimed";

int DefeatedNow() {
    // The clamp keeps the count within the board's states; without game logic the board behaves as
    // if no boss were defeated.
    return GameLogic::IsInstanceCreated() ? std::clamp(GameLogic::Instance()->DefeatedBossIndex(), 0, 3) : 0;
}

}  // namespace

std::string TournamentBoardPanel::StateName(int defeated) {
    return fmt::format("Boss State {}", defeated >= 1 && defeated <= BOSSES ? defeated : 0);
}

void TournamentBoardPanel::Prepare() {
    if (engine::SceneObject* c = coinContainer.Get()) c->SetActive(false);
    if (engine::SceneObject* c = skinContainer.Get()) c->SetActive(false);
    if (Panel* row = okButton.Get()) row->Hide(true);
    // Static, so that the reference taken below stays valid when there is no game logic.
    static const std::vector<std::optional<BossInfo>> NONE;
    const auto& bosses = GameLogic::IsInstanceCreated() ? GameLogic::Instance()->BossList() : NONE;
    const std::pair<engine::ui::Image*, engine::ui::Text*> places[BOSSES] = {
        {boss1Icon.Get(), boss1Name.Get()},
        {boss2Icon.Get(), boss2Name.Get()},
        {boss3Icon.Get(), boss3Name.Get()}};
    for (std::size_t i = 0; i < BOSSES; ++i) {
        // Only what the list has: it may be shorter than the board, or hold an unknown boss.
        const BossInfo* boss = i < bosses.size() && bosses[i] ? &*bosses[i] : nullptr;
        // Both cases write, so a place without a boss loses the picture and name of an earlier
        // showing.
        if (engine::ui::Image* icon = places[i].first) icon->sprite = boss ? boss->iconSprite : std::string();
        if (engine::ui::Text* name = places[i].second) name->text = boss ? boss->bossName : UNKNOWN_BOSS;
    }
    // One behind the real count: with 2 defeated the board opens in state 1. With none the
    // argument is -1, which SetState turns into 0.
    SetState(DefeatedNow() - 1);
}

void TournamentBoardPanel::SetState(int defeated) {
    engine::Animator* board = tournamentBoard.Get();
    if (!board) return;
    const int shown = defeated >= 1 && defeated <= BOSSES ? defeated : 0;
    // The board rests in the state played until ChangeState moves the count on.
    board->SetInteger(BOSSES_DEFEATED_ID, shown);
    // A claim trigger still set from an earlier showing must not carry over into this one.
    board->ResetTrigger(CLAIM_GIFT);
    board->Play(StateName(shown));
}

void TournamentBoardPanel::ChangeState() {
    const int defeated = DefeatedNow();
    engine::Animator* board = tournamentBoard.Get();
    if (board) board->SetInteger(BOSSES_DEFEATED_ID, defeated);
    if (defeated == BOSSES) {
        const EndBossPanel* payer = endBossPanel.Get();
        // Null unless the boss-end screen has really claimed a prize; the board then shows no
        // container and sets no trigger, even at three victories.
        const TournamentPrize* prize =
            payer && payer->ClaimedPrize().IsClaimed() ? &payer->ClaimedPrize() : nullptr;
        if (prize && prize->type == TournamentPrize::PrizeType::Skin) {
            if (engine::SceneObject* c = skinContainer.Get()) c->SetActive(true);
            if (engine::ui::Image* icon = skinIcon.Get()) {
                const PlayerInfo* info = AddressableManager::IsInstanceCreated()
                                             ? AddressableManager::Instance()->Get(prize->skinName)
                                             : nullptr;
                // A skin the catalogue can't supply leaves the picture empty, while its container
                // still shows.
                icon->sprite = info ? info->iconSprite : std::string();
            }
        } else if (prize) {
            if (engine::SceneObject* c = coinContainer.Get()) c->SetActive(true);
            if (engine::ui::Text* value = coinValue.Get()) value->text = fmt::format("{0}", prize->coins);
        }
        // Set last, once the container is filled, so the claim animation starts with the prize in
        // place.
        if (prize && board) board->SetTrigger(CLAIM_GIFT_ID);
    }
    // Reached on every path, with or without an animator or a prize, so the player can always
    // leave the board.
    if (Panel* row = okButton.Get()) row->Show(false);
}

void TournamentBoardPanel::OnOk() {
    if (Panel* p = panel.Get()) p->Hide(false);
}

int TournamentBoardPanel::ShownDefeated() const {
    const engine::Animator* board = tournamentBoard.Get();
    if (!board) return -1;
    const std::string& state = board->CurrentState();
    // The claim state follows the third victory, so it counts as three; otherwise the marks would
    // go out as the prize appears.
    if (state == GIFT_CLAIMED_STATE) return BOSSES;
    for (int d = 0; d <= BOSSES; ++d)
        if (state == StateName(d)) return d;
    // A state with any other name counts as no board, and LateUpdate then turns the marks off.
    return -1;
}

void TournamentBoardPanel::LateUpdate() {
    const int shown = ShownDefeated();
    for (std::size_t i = 0; i < defeatedMarks.size(); ++i)
        if (engine::SceneObject* mark = defeatedMarks[i].Get()) {
            // With 2 shown, marks 0 and 1 are on and mark 2 is off; -1 puts all of them off.
            const bool on = static_cast<int>(i) < shown;
            if (mark->ActiveSelf() != on) mark->SetActive(on);
        }
}

void TournamentBoardPanel::Describe() {
    // The layout binds to these strings, so a renamed field or operation must keep its string or
    // the scene data must change with it.
    engine::data::ComponentRegistry::Get()
        .Add<TournamentBoardPanel>("TournamentBoardPanel")
        .Field("panel", &TournamentBoardPanel::panel)
        .Field("tournamentBoard", &TournamentBoardPanel::tournamentBoard)
        .Field("okButton", &TournamentBoardPanel::okButton)
        .Field("boss1Icon", &TournamentBoardPanel::boss1Icon)
        .Field("boss1Name", &TournamentBoardPanel::boss1Name)
        .Field("boss2Icon", &TournamentBoardPanel::boss2Icon)
        .Field("boss2Name", &TournamentBoardPanel::boss2Name)
        .Field("boss3Icon", &TournamentBoardPanel::boss3Icon)
        .Field("boss3Name", &TournamentBoardPanel::boss3Name)
        .Field("defeatedMarks", &TournamentBoardPanel::defeatedMarks)
        .Field("coinContainer", &TournamentBoardPanel::coinContainer)
        .Field("coinValue", &TournamentBoardPanel::coinValue)
        .Field("skinContainer", &TournamentBoardPanel::skinContainer)
        .Field("skinIcon", &TournamentBoardPanel::skinIcon)
        .Field("endBossPanel", &TournamentBoardPanel::endBossPanel)
        .Operation("Prepare", &TournamentBoardPanel::Prepare)
        .Operation("ChangeState", &TournamentBoardPanel::ChangeState)
        .Operation("OnOk", &TournamentBoardPanel::OnOk);
}

}  // namespace game
