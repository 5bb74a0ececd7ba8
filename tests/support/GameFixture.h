#pragma once
// GameFixture: EngineFixture plus the game's process-wide state that tests must not carry over:
// the event bus listener lists and the haptics gate. For test programs that link rr_core.
#include "core/GameEvents.h"
#include "core/Haptics.h"
#include "support/EngineFixture.h"

namespace testsupport {

class GameFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        game::GameEvents::ClearAllListeners();
        game::Haptics::Reset();
    }
    void TearDown() override {
        EngineFixture::TearDown();  // components unsubscribe as they are destroyed
        game::GameEvents::ClearAllListeners();
        game::Haptics::Reset();
    }
};

}  // namespace testsupport
