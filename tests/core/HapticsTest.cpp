/*
 * Checks the gate in front of the vibration backend: a switch that starts off, and a minimum time
 * between two vibrations. A counting backend takes the place of the real one and records what gets
 * through, while the tests move the game clock by stepping the loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Haptics.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"

using namespace game;

namespace {

class CountingBackend : public IHapticsBackend {
public:
    void Light() override { played.push_back("light"); }
    void Heavy() override { played.push_back("heavy"); }
    std::vector<std::string> played;
};

class HapticsTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Haptics::SetBackend(backend);
    }
    std::shared_ptr<CountingBackend> backend = std::make_shared<CountingBackend>();
};

TEST_F(HapticsTest, NothingPlaysWhileVibrationIsOff) {
    EXPECT_FALSE(Haptics::IsVibrationActive());  // until the saved setting is pushed in
    // Steps of 0.2 s are longer than the minimum interval, so only the switch can be holding the
    // calls back.
    for (int i = 0; i < 5; ++i) {
        loop.Step(0.2);
        Haptics::LightImpact();
        Haptics::HeavyImpact();
    }
    EXPECT_TRUE(backend->played.empty());
}

TEST_F(HapticsTest, KeepsATenthOfASecondBetweenVibrationsLetThrough) {
    Haptics::SetVibrationActive(true);
    loop.Step(0.05);
    Haptics::HeavyImpact();  // the last time starts at 0
    EXPECT_TRUE(backend->played.empty());

    loop.Step(0.2);  // 0.25
    Haptics::HeavyImpact();
    loop.Step(0.05);  // 0.30: too soon
    Haptics::LightImpact();
    loop.Step(0.06);  // 0.36: 0.11 after the last one played, though 0.06 after the refused one
    Haptics::LightImpact();
    EXPECT_EQ(backend->played, (std::vector<std::string>{"heavy", "light"}));
}

// Contacts come every 0.05 s, so the one right after a played one is refused. The one after that
// lies right at 0.1 s, where rounding may let it through or not. Gaps are thus 2 or 3 contacts,
// and 20 contacts with gaps of 3 still play 7 times.
TEST_F(HapticsTest, ABurstOfContactsFiftyMillisecondsApartPlaysEveryOtherAtMost) {
    Haptics::SetVibrationActive(true);
    loop.Step(0.2);
    std::vector<int> playedAt;
    for (int i = 0; i < 20; ++i) {
        std::size_t before = backend->played.size();
        Haptics::LightImpact();
        if (backend->played.size() > before) playedAt.push_back(i);
        loop.Step(0.05);
    }
    ASSERT_GE(playedAt.size(), 7u);
    for (std::size_t k = 1; k < playedAt.size(); ++k) EXPECT_GE(playedAt[k] - playedAt[k - 1], 2);
}

TEST_F(HapticsTest, TheDefaultBackendLogsAtDebugLevel) {
    testsupport::LogCapture log;
    // A null backend selects the default one, which writes to the log.
    Haptics::SetBackend(nullptr);
    Haptics::SetVibrationActive(true);
    loop.Step(0.2);
    Haptics::LightImpact();
    loop.Step(0.2);
    Haptics::HeavyImpact();
    EXPECT_EQ(log.Messages(spdlog::level::debug), (std::vector<std::string>{"haptic light", "haptic heavy"}));
}

}  // namespace
