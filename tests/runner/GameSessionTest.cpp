// Sessions one after another in one process (the level checker, the tests): a new session starts
// with nothing of the last one's state in the engine's and the game's statics.
#include <gtest/gtest.h>

#include <memory>

#include "actors/CameraMovement.h"
#include "actors/DiskPrediction.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/Haptics.h"
#include "economy/PrizeGenerator.h"
#include "economy/StatisticsManager.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/data/Assets.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tween.h"
#include "glue/GlobalVariables.h"
#include "progression/LevelManager.h"
#include "runner/GameSession.h"
#include "sdk/VelorApp.h"
#include "support/TempDir.h"

namespace {

// Where the first particle of a new system starts and goes: drawn from the system's own seed.
std::pair<engine::Vec3, engine::Vec3> FirstParticle() {
    auto* o = engine::SceneObject::Create("Sparks");
    auto* sparks = o->AddComponent<engine::ParticleSystem>();
    sparks->Emit(1);
    // The values are copied out before the object that owns the particles is destroyed; at(0)
    // throws if nothing was emitted.
    std::pair<engine::Vec3, engine::Vec3> first{sparks->Particles().at(0).position,
                                                sparks->Particles().at(0).velocity};
    engine::DestroyImmediate(o);
    return first;
}

// Does nothing: only its address is used, as half of the key for the KeyChange subscription.
void Tag() {}

// Dirties one static after another in a first session, ends that session by leaving the block,
// then starts a second with the same settings and checks each static. The second session never
// loads the game scene, so whatever is found there can only come from its start or from the first.
TEST(GameSessionTest, ANewSessionInheritsNothingTheLastOneLeftInStatics) {
    testsupport::TempDir temp;
    runner::SessionSettings settings;
    settings.seed = 5;
    settings.dataDir = temp.Path() / "data";

    // Declared outside the block because the callbacks hold references to these counters and would
    // still need them if one survived into the second session.
    int keyChanges = 0, diskAsked = 0;
    // A weak pointer, so the test itself does not keep the SDK alive.
    std::weak_ptr<sdk::IPublisherSdk> firstSdk;
    std::pair<engine::Vec3, engine::Vec3> firstSparks;
    {
        runner::GameSession first(settings);
        // Taken before the game scene is loaded, to match the second session, which loads none:
        // particle systems created earlier could shift the seed this one gets.
        firstSparks = FirstParticle();
        first.LoadGameScene();
        for (int i = 0; i < 5; ++i) first.Step();
        ASSERT_TRUE(game::GameManager::IsVibrationActive())
            << "the game manager read the setting (on when never set)";
        firstSdk = game::VelorApp::SdkShared();

        // What a session may leave behind in each static.
        engine::SceneObject::Create("Leftover");
        // No step follows in this session, so the call is still waiting when the session ends.
        engine::Tweens::DelayedCall(100, [] {}).SetId("leftover");
        engine::Tweens::defaultEase = engine::Ease::Linear;
        // Started but not waited for, to leave a load pending.
        engine::Assets::Get().LoadSceneAsync("level_0010");
        engine::Physics::IgnoreLayerCollision(30, 31);
        engine::Input::PushBackKey();
        engine::Application::Quit();
        engine::RenderSettings::Get().skybox = "Leftover_Mat";
        engine::MaterialLibrary::Get("Graphics/Skybox_Mat")->SetColor("_BaseColor", {1, 0, 0, 1});
        game::GameEvents::KeyChange.Subscribe(game::CallbackKey::Make(&keyChanges, &Tag),
                                              [&keyChanges](int) { ++keyChanges; });
        game::GlobalVariables::Set("TimerValue", 3.0f);
        game::CameraMovement::Enable = true;
        game::CameraMovement::VisibleCameraDistance = 40;
        game::LevelManager::CoinCount = 12;
        game::Haptics::SetVibrationActive(true);
        // Returns null just as a missing source would, so a null disk alone proves nothing; the
        // count shows whether this lambda was asked.
        game::DiskPrediction::SetDiskSource([&diskAsked]() -> game::Disk* {
            ++diskAsked;
            return nullptr;
        });
        game::PrizeGenerator::Init(game::CoinPrizeRange{});
        game::PrizeGenerator::Analyze();
    }
    game::StatisticsManager::ResetForTests();
    // Checked before the second session exists, so it is the end of the first that must release
    // the SDK.
    EXPECT_TRUE(firstSdk.expired()) << "the ended session's SDK is let go";

    runner::GameSession second(settings);
    EXPECT_EQ(engine::World::Get().FindScene("Game"), nullptr);
    EXPECT_TRUE(engine::World::Get().FindObjectsOfType<engine::ParticleSystem>().empty());
    // Scenes may exist, but they must hold no objects; "Leftover" would show up here. This has to
    // run before the test creates objects of its own below.
    for (engine::Scene* scene : engine::World::Get().Scenes())
        EXPECT_TRUE(scene->RootObjects().empty()) << scene->Name();
    EXPECT_FALSE(engine::Tweens::IsTweening("leftover"));
    EXPECT_EQ(engine::Tweens::defaultEase, engine::Ease::OutQuad);
    EXPECT_EQ(engine::Assets::Get().PendingCount(), 0u);
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(30, 31));
    EXPECT_TRUE(engine::Input::TakeBackKeyPresses().empty());
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    EXPECT_EQ(engine::RenderSettings::Get().skybox, "");
    // The first session set red to 1, so 0.45 cannot be its leftover.
    EXPECT_FLOAT_EQ(engine::MaterialLibrary::Get("Graphics/Skybox_Mat")->GetColor("_BaseColor").r, 0.45f)
        << "the material is read afresh from the content";
    EXPECT_EQ(FirstParticle(), firstSparks) << "particle seeds start where the last session's started";
    // Had the first session's subscription survived, this would raise the count to 1.
    game::GameEvents::KeyChange.Raise(4);
    EXPECT_EQ(keyChanges, 0);
    EXPECT_FALSE(game::GlobalVariables::Has("TimerValue"));
    EXPECT_FALSE(game::CameraMovement::Enable);
    EXPECT_EQ(game::CameraMovement::VisibleCameraDistance, 0);
    EXPECT_EQ(game::LevelManager::CoinCount, 0);
    EXPECT_FALSE(game::Haptics::IsVibrationActive());
    EXPECT_FALSE(game::GameManager::IsVibrationActive());
    // Asks the new component for its disk, which would call the old source if it were still set.
    auto* prediction = engine::SceneObject::Create("Prediction")->AddComponent<game::DiskPrediction>();
    EXPECT_EQ(prediction->Disk(), nullptr);
    EXPECT_EQ(diskAsked, 0) << "the last session's puck source is gone";
    EXPECT_TRUE(game::PrizeGenerator::PrizeTable().prizeList.empty());
    EXPECT_EQ(game::PrizeGenerator::Weights(), 0.0f);
    EXPECT_NE(game::VelorApp::SdkShared(), nullptr);
}

}  // namespace
