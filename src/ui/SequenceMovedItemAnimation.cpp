#include "ui/SequenceMovedItemAnimation.h"

namespace game {

void SequenceMovedItemAnimation::Complete() {
    if (!waitingList.empty()) waitingList.pop_front();
    if (waitingList.empty() && onCompleteAction) {
        // A copy: the action may set a new one.
        std::function<void()> action = onCompleteAction;
        action();
    }
}

void SequenceMovedItemAnimation::TryNext() {
    while (!waitingList.empty()) {
        MovedItemAnimationWaiting& head = waitingList.front();
        if (std::shared_ptr<MovedItemAnimation> animation = head.movedItemAnimation.lock()) {
            MovedItemAnimation::PreAction preAction = head.preAction;
            animation->DoMove(preAction);
            return;
        }
        // Gone while it waited: nothing will end its run, so it leaves the queue here.
        Complete();
    }
}

}  // namespace game
