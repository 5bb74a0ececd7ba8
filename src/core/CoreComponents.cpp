/*
 * Makes the core components known to the component registry under the names that scene data uses.
 * GameLogic, GameManager, Bootstrapper and InputManager describe themselves through their own
 * static Describe, while the two state listeners have none and are listed here field by field.
 */
#include "core/CoreComponents.h"

#include "core/Bootstrapper.h"
#include "core/DiskStateListener.h"
#include "core/GameManager.h"
#include "core/GameLogic.h"
#include "core/InputManager.h"
#include "core/GameStateListener.h"
#include "engine/data/ComponentRegistry.h"

namespace game {

void RegisterCoreComponents() {
    GameLogic::Describe();
    GameManager::Describe();
    Bootstrapper::Describe();
    InputManager::Describe();
    auto& r = engine::data::ComponentRegistry::Get();
    r.Add<GameStateListener>("GameStateListener")
        .Field("onGameStateChange", &GameStateListener::onGameStateChange)
        .Field("onStart", &GameStateListener::onStart)
        .Field("onLevelReady", &GameStateListener::onLevelReady)
        .Field("onFirstThrow", &GameStateListener::onFirstThrow)
        .Field("onHalted", &GameStateListener::onHalted)
        .Field("onWaitInput", &GameStateListener::onWaitInput)
        .Field("onWinLevel", &GameStateListener::onWinLevel)
        .Field("onLoose", &GameStateListener::onLoose);
    // Each string is the key that scene data binds to and each member pointer is where the value
    // lands, so renaming a member is harmless while changing a string cuts off existing content.
    r.Add<DiskStateListener>("DiskStateListener")
        .Field("onDiskStateChange", &DiskStateListener::onDiskStateChange)
        .Field("onHalted", &DiskStateListener::onHalted)
        .Field("onBegin", &DiskStateListener::onBegin)
        .Field("onFlight", &DiskStateListener::onFlight)
        .Field("onRotation", &DiskStateListener::onRotation)
        .Field("onSlowDown", &DiskStateListener::onSlowDown);
}

}  // namespace game
