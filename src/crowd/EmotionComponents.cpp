/*
 * Runs each component's Describe, which adds it to the shared ComponentRegistry.
 */
#include "crowd/EmotionComponents.h"

#include "crowd/EmotionBubble.h"
#include "crowd/EmotionController.h"

namespace game {

void RegisterEmotionComponents() {
    EmotionController::Describe();
    EmotionBubble::Describe();
}

}  // namespace game
