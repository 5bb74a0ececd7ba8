#pragma once
// SequenceMovedItemAnimation: a queue of flying-item runs (MovedItemAnimation.h) that play one
// after another, for a screen that pays out several rewards in a row, and that reports when the
// last of them is over. The head of the queue is the run that plays; the others wait in order.
// A run is over when its count has ended and its last icon has landed; the queue then drops it,
// starts the next with its pre-action, or, when none is left, calls the completion action.
//
// The queue holds its animations weakly: an animation destroyed while it waits is skipped when
// its turn comes.
#include <deque>
#include <functional>
#include <memory>

#include "ui/MovedItemAnimation.h"

namespace game {

// One queued run: the animation and the pre-action it is to run with.
struct MovedItemAnimationWaiting {
    MovedItemAnimation::PreAction preAction;
    std::weak_ptr<MovedItemAnimation> movedItemAnimation;
};

class SequenceMovedItemAnimation {
public:
    std::function<void()> onCompleteAction;
    std::deque<MovedItemAnimationWaiting> waitingList;

    // Sets the action called when the queue runs empty (replacing any earlier one).
    void OnComplete(std::function<void()> action) { onCompleteAction = std::move(action); }
    int Count() const { return static_cast<int>(waitingList.size()); }
    // Drops the head; calls the completion action when none is left.
    void Complete();
    // Starts the head's run with its pre-action (skipping animations that are gone).
    void TryNext();
};

}  // namespace game
