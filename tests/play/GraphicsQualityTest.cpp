// The graphics quality in the whole game: the player's choice is saved and wins over the
// device's default at the next start, a run's own quality wins over both and is not saved, the
// stages' ice and the renderer follow every change, and the ground fades between stages.
#include <fstream>
#include <nlohmann/json.hpp>

#include "PlayFixture.h"
#include "core/GameManager.h"
#include "core/PlatformInfo.h"
#include "economy/StatisticsManager.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Selectable.h"
#include "level/UnisexMaterial.h"
#include "ui/QualityToggle.h"

namespace playtest {
namespace {

using game::GameManager;
using game::GraphicsDevice;
using game::LevelManager;
using game::LevelType;
using game::PlatformInfo;

PlatformInfo Device(GraphicsDevice device) {
    PlatformInfo info;
    info.graphicsDevice = device;
    info.processorCount = 8;
    info.systemMemoryMb = 8000;
    info.androidApiLevel = 33;
    return info;
}

// The material the current stage's ice is drawn with.
std::string IceMaterial() {
    for (auto* r :
         game::LevelManager::CurrentLevel()->GetSceneObject().GetComponentsInChildren<engine::MeshRenderer>(
             true))
        if (r->GetSceneObject().Name() == "Field") return r->GetSharedMaterial()->Name();
    return "";
}

class GraphicsQuality : public PlayFixture {
protected:
    void TearDown() override {
        PlayFixture::TearDown();
        PlatformInfo::SetOverride(std::nullopt);
    }
    // A new start of the game on the same data folder, on `device`, up to its first frame.
    void Start(GraphicsDevice device) {
        session.reset();
        PlatformInfo::SetOverride(Device(device));
        session = std::make_unique<runner::GameSession>(settings);
        session->LoadGameScene();
        Step();
    }
    nlohmann::json Preferences() const {
        std::ifstream in(settings.dataDir / engine::Preferences::DEFAULT_FILE_NAME);
        return in ? nlohmann::json::parse(in) : nlohmann::json::object();
    }
};

TEST_F(GraphicsQuality, ThePlayersChoiceIsSavedAndWinsOverTheDevicesDefaultAtTheNextStart) {
    // Never chosen: the device decides at each start, and nothing is saved for it.
    Start(GraphicsDevice::OpenGLES2);
    EXPECT_FALSE(GameManager::Instance()->HighQuality());
    EXPECT_FALSE(engine::RenderSettings::Get().highQuality);
    session->Save();
    EXPECT_FALSE(Preferences().contains(game::StatisticsManager::HIGH_QUALITY_KEY));
    Start(GraphicsDevice::Vulkan);
    EXPECT_TRUE(GameManager::Instance()->HighQuality());

    // Chosen low on a capable phone: saved at once, and the next start keeps it.
    GameManager::Instance()->SetHighQualityByPlayer(false);
    game::StatisticsManager::Flush();
    EXPECT_EQ(Preferences()[game::StatisticsManager::HIGH_QUALITY_KEY], 0);
    Start(GraphicsDevice::Vulkan);
    EXPECT_FALSE(GameManager::Instance()->HighQuality());
    EXPECT_FALSE(engine::RenderSettings::Get().highQuality);

    // Chosen high on a weak one.
    GameManager::Instance()->SetHighQualityByPlayer(true);
    Start(GraphicsDevice::OpenGLES2);
    EXPECT_TRUE(GameManager::Instance()->HighQuality());
    EXPECT_TRUE(engine::RenderSettings::Get().highQuality);
}

TEST_F(GraphicsQuality, ARunsOwnQualityWinsAndIsNotSaved) {
    Start(GraphicsDevice::Vulkan);
    GameManager::Instance()->SetHighQualityByPlayer(true);
    settings.highQuality = false;
    Start(GraphicsDevice::Vulkan);
    EXPECT_FALSE(GameManager::Instance()->HighQuality());
    session->Save();
    EXPECT_EQ(Preferences()[game::StatisticsManager::HIGH_QUALITY_KEY], 1);

    // A stage played alone has no game manager: the forced quality is drawn all the same.
    session.reset();
    StartStage("test_stage_goal");
    EXPECT_FALSE(GameManager::IsInstanceCreated());
    EXPECT_FALSE(engine::RenderSettings::Get().highQuality);
    EXPECT_EQ(IceMaterial(), "Graphics/IceLow_Mat");
}

TEST_F(GraphicsQuality, TheStagesIceAndTheRendererFollowEveryChange) {
    Start(GraphicsDevice::Vulkan);
    ASSERT_TRUE(StepUntilState(game::GameState::WaitInput));
    EXPECT_EQ(IceMaterial(), "Graphics/IceHigh_Mat");
    GameManager::Instance()->SetHighQuality(false);
    EXPECT_EQ(IceMaterial(), "Graphics/IceLow_Mat");
    EXPECT_FALSE(engine::RenderSettings::Get().highQuality);
    GameManager::Instance()->SetHighQuality(true);
    EXPECT_EQ(IceMaterial(), "Graphics/IceHigh_Mat");
    EXPECT_TRUE(engine::RenderSettings::Get().highQuality);
}

TEST_F(GraphicsQuality, TheSettingsSwitchShowsTheQualityAndSetsThePlayersChoice) {
    Start(GraphicsDevice::OpenGLES2);
    engine::SceneObject* object = engine::SceneObject::Create("QualitySwitch");
    auto* toggle = object->AddComponent<engine::ui::Toggle>();
    toggle->isOn = true;
    object->AddComponent<game::QualityToggle>();
    Listen<bool> changes(game::GameEvents::HighQualityChange);
    Step();
    EXPECT_FALSE(toggle->isOn) << "shows the low quality of an OpenGL ES 2 phone";
    EXPECT_EQ(changes.Count(), 0u) << "showing the quality does not set it";

    toggle->SetIsOn(true);  // what the player's tap does
    EXPECT_TRUE(GameManager::Instance()->HighQuality());
    EXPECT_TRUE(engine::RenderSettings::Get().highQuality);
    ASSERT_EQ(changes.Count(), 1u);
    game::StatisticsManager::Flush();
    EXPECT_EQ(Preferences()[game::StatisticsManager::HIGH_QUALITY_KEY], 1);

    // Set elsewhere: the switch follows, and does not set it again.
    GameManager::Instance()->SetHighQuality(false);
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(changes.Count(), 2u);
}

class GroundFade : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        CopyStage("test_stage_goal", "level_0010");
        CopyStage("test_stage_obstacles", "level_0020");
    }
    void LoadAndActivate(LevelType type, int number) {
        Listen<> loadEnds(game::GameEvents::LoadEnd);
        LevelManager::Instance()->LoadLevel(type, number);
        LevelManager::ActivateNextLevel();
        ASSERT_TRUE(StepUntil([&] { return loadEnds.Count() > 0; }, 2));
    }
    static game::UnisexMaterial* Ground() {
        auto grounds = CurrentLevel().GetSceneObject().GetComponentsInChildren<game::UnisexMaterial>(true);
        return grounds.empty() ? nullptr : grounds.front();
    }
    static engine::Color GroundColor() {
        return Ground()->GetComponent<engine::MeshRenderer>()->EffectiveColor();
    }
};

TEST_F(GroundFade, ANewStagesGroundFadesFromTheLastColourToItsOwnInHalfASecond) {
    settings.seed = 7;
    StartStage("test_stage_goal");
    ASSERT_NE(Ground(), nullptr);
    ASSERT_TRUE(Ground()->IsGround());
    EXPECT_EQ(GroundColor(), LevelManager::Instance()->groundColors[0]);

    // Level 20 draws its colour; level 10 always fades to the first; so does the next level 10,
    // from the first: equal colours, no fade.
    bool faded = false, heldStill = false;
    for (int number : {20, 10, 20, 10, 10}) {
        LoadAndActivate(LevelType::Simple, number);
        auto [from, to] = LevelManager::GroundColorRange();
        if (from == to) {
            EXPECT_FALSE(Ground()->IsFading()) << number;
            EXPECT_EQ(GroundColor(), to) << number;
            heldStill = true;
        } else {
            EXPECT_TRUE(Ground()->IsFading()) << number;
            StepFor(0.25);
            engine::Color half = GroundColor();
            EXPECT_NEAR(half.r, (from.r + to.r) / 2, 0.03f) << number;
            EXPECT_NEAR(half.b, (from.b + to.b) / 2, 0.03f) << number;
            faded = true;
        }
        StepFor(0.3);
        EXPECT_FALSE(Ground()->IsFading()) << number;
        EXPECT_EQ(GroundColor(), to) << number;
        StepFor(1.5);
    }
    EXPECT_TRUE(faded);
    EXPECT_TRUE(heldStill);
}

TEST_F(GroundFade, ThePlainMaterialSetKeepsItsGroundColour) {
    std::filesystem::path root = CopyContent();
    std::ofstream(root / "remote_config.json") << R"({"game_settings": {"use_default_graphic": true}})";
    settings.remoteConfig = root / "remote_config.json";
    StartStage("test_stage_goal");
    LoadAndActivate(LevelType::Simple, 20);
    EXPECT_FALSE(Ground()->IsGround());
    EXPECT_FALSE(Ground()->IsFading());
    StepFor(0.1);
    EXPECT_EQ(Ground()->GetComponent<engine::MeshRenderer>()->GetSharedMaterial()->Name(),
              "Graphics/Default/Ground_D_Mat");
    EXPECT_EQ(GroundColor(), engine::MaterialLibrary::Get("Graphics/Default/Ground_D_Mat")->GetColor());
    EXPECT_EQ(IceMaterial(), "Graphics/Default/IceHigh_D_Mat");
}

}  // namespace
}  // namespace playtest
