// The game's sound in the game scene: the hooks play the effects of the play and the screens
// through a mixer the test routes the output to, mixed frame by frame as a device would; the
// same seed sounds the same bytes; the switch silences the whole game; without an output (every
// headless run) nothing listens; the settings drawer's switch shows, sets and saves the sound.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "PlayFixture.h"
#include "economy/StatisticsManager.h"
#include "engine/World.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/ui/Selectable.h"
#include "runner/GameRunner.h"
#include "runner/Presses.h"
#include "sound/GameSound.h"
#include "sound/SoundEffects.h"
#include "support/FileText.h"
#include "ui/Panel.h"
#include "ui/Screens.h"

namespace {

using engine::audio::Mixer;
using game::GameSound;
using game::SoundEffect;

// What a run sounded like: a hash of every byte mixed, its peak and loudness, and the effects
// let through the gate.
struct Heard {
    std::uint64_t hash = 1469598103934665603ull;
    float peak = 0;
    double energy = 0;
    std::array<int, game::SOUND_EFFECT_COUNT> played{};
    int Played(SoundEffect e) const { return played[static_cast<std::size_t>(e)]; }
};

class GameSounds : public playtest::PlayFixture {
protected:
    void TearDown() override {
        PlayFixture::TearDown();
        engine::audio::Audio::SetOutput(nullptr);
    }

    // The whole game with the bot for `levels` levels, the output mixed in step with the frames
    // (a frame of 1/60 s is 800 samples at 48 kHz).
    Heard PlayGame(int levels) {
        Mixer mixer;
        engine::audio::Audio::SetOutput(&mixer);
        Heard heard;
        std::vector<float> block(800 * 2);
        session = std::make_unique<runner::GameSession>(settings);
        session->afterFrame = [&] {
            mixer.Mix(block.data(), 800);
            for (float v : block) {
                heard.peak = std::max(heard.peak, std::fabs(v));
                heard.energy += static_cast<double>(v) * v;
            }
            const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
            for (std::size_t i = 0; i < block.size() * sizeof(float); ++i) heard.hash = (heard.hash ^ bytes[i]) * 1099511628211ull;
        };
        runner::GameRunSettings run;
        run.bot = true;
        run.levels = levels;
        run.maxGameSeconds = 400;
        runner::GameRunner(*session, run).Run();
        for (const game::SoundEffectInfo& info : game::SOUND_EFFECTS)
            heard.played[static_cast<std::size_t>(info.effect)] = GameSound::PlayedCount(info.effect);
        session.reset();
        engine::audio::Audio::SetOutput(nullptr);
        return heard;
    }
};

TEST_F(GameSounds, TheWholeGameSoundsItsEventsInsideFullScale) {
    settings.seed = 4;
    Heard heard = PlayGame(3);
    for (SoundEffect e : {SoundEffect::Throw, SoundEffect::Catch, SoundEffect::GoalHorn, SoundEffect::Cheer,
                          SoundEffect::LevelComplete, SoundEffect::Click})
        EXPECT_GT(heard.Played(e), 0) << game::InfoOf(e).name;
    EXPECT_GE(heard.Played(SoundEffect::Throw), 3) << "at least a throw a level";
    EXPECT_LE(heard.Played(SoundEffect::LevelComplete), 3) << "one sting an ending";
    EXPECT_GT(heard.energy, 1.0);
    EXPECT_LE(heard.peak, 1.0f);
}

TEST_F(GameSounds, TheSameSeedSoundsTheSameBytes) {
    settings.seed = 6;
    Heard first = PlayGame(2);
    testsupport::TempDir fresh;
    settings.dataDir = fresh / "data";
    Heard second = PlayGame(2);
    EXPECT_EQ(first.played, second.played);
    EXPECT_EQ(first.hash, second.hash);
    EXPECT_GT(first.energy, 1.0);
}

// A game started with the sound switched off (the saved "sound" 0) is silent from start to end.
TEST_F(GameSounds, ASavedSwitchOffSilencesTheWholeGame) {
    testsupport::WriteText(temp / "data" / "preferences.json", R"({"sound":0})");
    settings.seed = 4;
    Heard heard = PlayGame(2);
    EXPECT_EQ(heard.peak, 0.0f);
    for (int n : heard.played) EXPECT_EQ(n, 0);
}

// Headless, as every run without a window: no output, so the hooks listen to nothing and no
// effect is made or counted, while the play goes on as always.
TEST_F(GameSounds, WithoutAnOutputNothingListens) {
    StartStage("test_stage_goal");
    auto* hooks = engine::World::Get().FindObjectOfType<game::SoundEffects>(true);
    ASSERT_NE(hooks, nullptr) << "the game scene has its sound hooks";
    EXPECT_FALSE(hooks->IsListening());
    ASSERT_TRUE(StepUntilHeld());
    Logic().ThrowDisk();
    StepFor(0.5);
    Score();
    StepFor(1);
    for (const game::SoundEffectInfo& info : game::SOUND_EFFECTS) EXPECT_EQ(GameSound::PlayedCount(info.effect), 0);
}

// A level's ending stings once, on the first of its screens to come up: lost on the continue
// screen and not again on the level-failed screen after it; the next level's ending stings again.
TEST_F(GameSounds, AnEndingStingsOnceOnItsFirstScreen) {
    Mixer mixer;
    engine::audio::Audio::SetOutput(&mixer);
    StartStage("test_stage_goal");
    auto panel = [](const char* screen) -> game::Panel& {
        for (auto* p : engine::World::Get().FindObjectsOfType<game::Panel>(true))
            if (p->GetSceneObject().Name() == game::FindScreen(screen)->panelObject) return *p;
        throw std::runtime_error(std::string("no screen ") + screen);
    };
    panel("continue").Show(true);
    StepFor(0.6);
    panel("continue").Hide(true);
    panel("level-failed").Show(true);
    StepFor(0.6);
    EXPECT_EQ(GameSound::PlayedCount(SoundEffect::LevelFailed), 1);
    panel("level-failed").Hide(true);
    game::GameEvents::OnLevelReady(game::LevelType::Simple);
    panel("level-complete").Show(true);
    EXPECT_EQ(GameSound::PlayedCount(SoundEffect::LevelComplete), 1);
    EXPECT_EQ(GameSound::PlayedCount(SoundEffect::LevelFailed), 1);
}

// A hit on the boss is its own sound, not an obstacle's; its last hit also sounds the horn and
// the crowd.
TEST_F(GameSounds, TheBossSoundsItsHitsAndItsEnd) {
    Mixer mixer;
    engine::audio::Audio::SetOutput(&mixer);
    StartStage("test_stage_boss");
    engine::SceneObject* boss = nullptr;
    for (auto* c : CurrentLevel().GetSceneObject().GetComponentsInChildren<engine::Collider>(true))
        if (c->GetSceneObject().Layer() == engine::BOSS_LAYER) boss = &c->GetSceneObject();
    ASSERT_NE(boss, nullptr);
    engine::Collision hit;
    hit.sceneObject = boss;
    hit.relativeVelocity = {0, 0, -20};
    hit.contactCount = 1;
    hit.contacts[0].normal = {0, 0, 1};
    game::GameEvents::OnDiskCollision(hit);
    game::GameEvents::OnHitBoss();
    EXPECT_EQ(GameSound::PlayedCount(SoundEffect::BossHit), 1);
    EXPECT_EQ(GameSound::PlayedCount(SoundEffect::ObstacleHit), 0);
    EXPECT_EQ(GameSound::PlayedCount(SoundEffect::BoardHit), 0);
    StepFor(0.2);
    game::GameEvents::OnBossIsDead();
    EXPECT_EQ(GameSound::PlayedCount(SoundEffect::BossHit), 2);
    EXPECT_EQ(GameSound::PlayedCount(SoundEffect::GoalHorn), 1);
    EXPECT_EQ(GameSound::PlayedCount(SoundEffect::Cheer), 1);
}

// Coins and keys taken on the ice each sound once, however quickly they come.
TEST_F(GameSounds, EveryCoinAndKeyTakenSounds) {
    Mixer mixer;
    engine::audio::Audio::SetOutput(&mixer);
    for (const char* stage : {"test_stage_coins", "test_stage_devices"}) {
        SCOPED_TRACE(stage);
        StartStage(stage);
        ASSERT_TRUE(StepUntilHeld());
        Logic().ThrowDisk();
        StepPhysics();
        int offered = 0;
        for (auto* c : CurrentLevel().GetSceneObject().GetComponentsInChildren<engine::Collider>(true)) {
            if (!c->IsTrigger() || !(c->GetSceneObject().CompareTag("Coin") || c->GetSceneObject().CompareTag("Key"))) continue;
            c->GetSceneObject().SetActive(true);  // whatever the key chance decided
            engine::Vec3 at = c->Bounds().center;
            PlacePuck({at.x, Puck().Transform().Position().y, at.z});
            StepPhysics(3);
            PlacePuck(CorePos(Place(0)) + engine::Vec3(0, 0, -6));
            StepPhysics(3);
            ++offered;
        }
        ASSERT_GT(offered, 0);
        EXPECT_EQ(GameSound::PlayedCount(SoundEffect::Coin), Logic().GetCollectedCoinCount());
        EXPECT_EQ(GameSound::PlayedCount(SoundEffect::Key), Logic().GetCollectedKeyCount());
        EXPECT_GT(GameSound::PlayedCount(SoundEffect::Coin) + GameSound::PlayedCount(SoundEffect::Key), 0);
        session.reset();
    }
}

// A contact's level grows with its speed into the surface; a touch below the least speed is
// not heard at all. A sound on the ice comes from its side of the view.
TEST_F(GameSounds, AnImpactIsAsLoudAsItsSpeedIntoTheSurfaceAndComesFromItsSide) {
    StartStage("test_stage_goal");
    auto* hooks = engine::World::Get().FindObjectOfType<game::SoundEffects>(true);
    ASSERT_NE(hooks, nullptr);
    struct Case {
        float speed, min, max;
    };
    const Case cases[] = {{0, 0, 0},           {1.0f, 0, 0},         {1.5f, 0, 0},         {2.0f, 0.15f, 0.5f},
                          {8.0f, 0.5f, 0.95f}, {14.0f, 1.0f, 1.0f}, {40.0f, 1.0f, 1.0f}, {NAN, 0, 0}};
    float last = 0;
    for (const Case& c : cases) {
        float gain = hooks->ImpactGain(c.speed);
        EXPECT_GE(gain, c.min) << c.speed;
        EXPECT_LE(gain, c.max) << c.speed;
        if (std::isnan(c.speed)) continue;
        EXPECT_GE(gain, last) << c.speed;
        last = gain;
    }
    struct Place {
        float x, cameraX, pan;
    };
    const Place places[] = {{0, 0, 0}, {-10.5f, 0, -0.6f}, {5, 0, 0.3f}, {25, 20, 0.3f}, {60, 20, 0.6f}, {NAN, 0, 0}};
    for (const Place& p : places) EXPECT_NEAR(hooks->PanAt(p.x, p.cameraX), p.pan, 1e-5f) << p.x << " from " << p.cameraX;
}

// The drawer's sound switch: it shows the sound on, switched off it silences the output and
// saves the choice; switched back on it clicks once and saves again.
TEST_F(GameSounds, TheDrawersSwitchSetsAndSavesTheSound) {
    Mixer mixer;
    engine::audio::Audio::SetOutput(&mixer);
    StartStage("test_stage_goal");
    ASSERT_TRUE(runner::PressObject("SettingsButton"));
    StepFor(0.5);
    engine::ui::Toggle* toggle = nullptr;
    for (auto* t : engine::World::Get().FindObjectsOfType<engine::ui::Toggle>(true))
        if (t->GetSceneObject().Name() == "SettingsSoundToggle") toggle = t;
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isOn) << "on by default";
    const int clicks = GameSound::PlayedCount(SoundEffect::Click);

    ASSERT_TRUE(runner::PressObject("SettingsSoundToggle"));
    Step(3);
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(GameSound::IsSoundActive());
    EXPECT_FALSE(mixer.Enabled());
    EXPECT_FALSE(game::StatisticsManager::SoundActive());

    StepFor(0.2);
    ASSERT_TRUE(runner::PressObject("SettingsSoundToggle"));
    Step(3);
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(mixer.Enabled());
    EXPECT_TRUE(game::StatisticsManager::SoundActive());
    EXPECT_EQ(GameSound::PlayedCount(SoundEffect::Click), clicks + 2) << "the press that switched it off, and the one feedback click";
    game::StatisticsManager::Flush();
    EXPECT_NE(testsupport::ReadText(temp / "data" / "preferences.json").find(R"("sound":1)"), std::string::npos);
}

// A game started with the sound off shows the drawer's switch off.
TEST_F(GameSounds, AGameStartedWithTheSoundOffShowsTheSwitchOff) {
    testsupport::WriteText(temp / "data" / "preferences.json", R"({"sound":0})");
    StartStage("test_stage_goal");
    ASSERT_TRUE(runner::PressObject("SettingsButton"));
    StepFor(0.5);
    for (auto* t : engine::World::Get().FindObjectsOfType<engine::ui::Toggle>(true))
        if (t->GetSceneObject().Name() == "SettingsSoundToggle") {
            EXPECT_FALSE(t->isOn);
        }
    EXPECT_FALSE(GameSound::IsSoundActive());
}

}  // namespace
