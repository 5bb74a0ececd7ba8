/*
 * Switches one chest between closed and opened. Show and Hide each change the closed flag, the
 * button, the picture and the animator together, and pass over a reference that is empty. The
 * chest only remembers its prize: showing it is left to the caller.
 */
#include "ui/ChoosePrizeController.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/render/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/Panel.h"

namespace game {

namespace {

// The two states by their hashes, turned once for every chest.
const int OPEN_HASH = engine::Animator::StringToHash(ChoosePrizeController::OPEN_STATE);
const int EMPTY_HASH = engine::Animator::StringToHash(ChoosePrizeController::EMPTY_STATE);

}  // namespace

void ChoosePrizeController::Show() {
    // Set whether or not there is a button or an image, so IsShown depends on this flag alone.
    _closed = true;
    if (engine::ui::Button* b = button.Get()) b->interactable = true;
    if (engine::ui::Image* image = chestImage.Get()) {
        image->sprite = closedSprite;
        image->color = closedColor;
    }
    // Takes the animator out of the state Hide left it in, as the same chest is used again for the
    // next showing.
    Play(EMPTY_HASH);
}

void ChoosePrizeController::Hide() {
    _closed = false;
    if (engine::ui::Button* b = button.Get()) b->interactable = false;
    if (engine::ui::Image* image = chestImage.Get()) {
        image->sprite = openedSprite;
        image->color = openedColor;
    }
    Play(OPEN_HASH);
}

void ChoosePrizeController::Play(int stateHash) {
    // A chest without an animator (or one whose controller lacks the state) still opens.
    engine::Animator* animator = chestAnimator.Get();
    if (!animator) return;
    // HasState is asked by name and Play by hash, so the hash is turned back into its name here.
    // Anything but OPEN_HASH counts as EMPTY_STATE.
    const char* name = stateHash == OPEN_HASH ? OPEN_STATE : EMPTY_STATE;
    if (animator->HasState(name)) animator->Play(stateHash);
}

Panel* ChoosePrizeController::Prize() const { return _prize.Get(); }

void ChoosePrizeController::SetPrize(Panel* prize) { _prize = prize; }

void ChoosePrizeController::Describe() {
    engine::data::ComponentRegistry::Get()
        .Add<ChoosePrizeController>("ChoosePrizeController")
        .Field("button", &ChoosePrizeController::button)
        .Field("chestAnimator", &ChoosePrizeController::chestAnimator)
        .Field("chestImage", &ChoosePrizeController::chestImage)
        .Field("closedSprite", &ChoosePrizeController::closedSprite)
        .Field("openedSprite", &ChoosePrizeController::openedSprite)
        .Field("closedColor", &ChoosePrizeController::closedColor)
        .Field("openedColor", &ChoosePrizeController::openedColor);
}

}  // namespace game
