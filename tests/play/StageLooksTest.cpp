// How the stages look in the real game: figures that read at a phone's size beside the puck,
// the camera's framing of a new stage below the interface band, the old stage's leftovers
// leaving as the camera glides on, and the decoration of goals, pickups and boss hits, which
// never moves play.
#include <algorithm>
#include <cmath>

#include "PlayFixture.h"
#include "actors/CelebrationEffects.h"
#include "actors/IceHole.h"
#include "actors/Player.h"
#include "engine/Camera.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderables.h"
#include "engine/render/Renderer.h"
#include "level/BossObstacle.h"

namespace playtest {
namespace {

using engine::Bounds;
using engine::Vec3;
using game::GameEvents;
using game::LevelManager;
using game::LevelType;

// The top of the view the play screen's interface band takes (its counters and buttons), as a
// share of the view's height.
constexpr float BAND = 0.15f;
// What must stay clear of the view's edges, as a share of the view.
constexpr float MARGIN = 0.02f;
// The catalogue's level that a test stage stands in for, to be reached as the next stage.
constexpr const char* STAND_IN_LEVEL = "level_0010";
constexpr int STAND_IN_LEVEL_NUMBER = 10;

Bounds DrawnBounds(engine::Renderer& r) { return r.WorldBounds(); }

std::vector<Vec3> Corners(const Bounds& b) {
    std::vector<Vec3> out;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f}) out.push_back(b.center + b.extents * Vec3(x, y, z));
    return out;
}

// The test stage `stage` in the place of the catalogue's level_0010 in a copy of the content.
class StandInFixture : public PlayFixture {
protected:
    void StandIn(const std::string& stage) {
        std::filesystem::path root = CopyContent();
        std::filesystem::copy_file(root / "levels" / "test" / (stage + ".scene.json"),
                                   root / "levels" / "generated" / (std::string(STAND_IN_LEVEL) + ".scene.json"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

class StageLooks : public StandInFixture {
protected:
    // The stage's one boss.
    static game::BossObstacle& Boss() {
        auto bosses = engine::World::Get().FindObjectsOfType<game::BossObstacle>();
        EXPECT_EQ(bosses.size(), 1u);
        return *bosses.at(0);
    }
};

// ---- Proportions ----------------------------------------------------------------------------

TEST_F(StageLooks, PlayersStandFarTallerThanThePuckIsWideAndTheBossTowersOverThem) {
    StartStage("test_stage_boss");
    game::Disk& puck = Puck();
    auto* puckMesh = puck.GetSceneObject().GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(puckMesh, nullptr);
    float puckWidth = DrawnBounds(*puckMesh).extents.x * 2;
    // Drawn smaller than the collider the rules use, which stays as it was.
    EXPECT_FLOAT_EQ(puck.Radius(), 0.5f);
    EXPECT_LT(puckWidth, puck.Radius() * 2);
    float playerHeight = 0, playerWidth = 0;
    for (const auto& ref : CurrentLevel().PlayerPlaceList) {
        game::Player* player = ref->player.Get();
        ASSERT_NE(player, nullptr);
        Bounds b = DrawnBounds(*player->playerRenderer);
        EXPECT_GT(b.extents.y * 2, puckWidth * 3) << "a figure clearly taller than the puck is wide";
        EXPECT_GT(b.extents.x * 2, puckWidth) << "a body broader than the puck";
        EXPECT_NEAR(b.Min().y, 0, 0.01f) << "standing on the ice";
        playerHeight = b.extents.y * 2;
        playerWidth = b.extents.x * 2;
    }
    auto* boss = Boss().bossAnimator->GetSceneObject().GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->kind, engine::MeshKind::BossFigure);
    Bounds b = DrawnBounds(*boss);
    EXPECT_GT(b.extents.y * 2, playerHeight * 1.2f);
    EXPECT_GT(b.extents.x * 2, playerWidth * 2);
    EXPECT_NEAR(b.Min().y, 0, 0.01f);
    auto* cup = Boss().cupTransform->GetComponent<engine::MeshFilter>();
    ASSERT_NE(cup, nullptr);
    EXPECT_EQ(cup->kind, engine::MeshKind::Cup);
}

TEST_F(StageLooks, KeysAndCoinsAreTheirOwnShapes) {
    struct Case {
        const char* stage;
        const char* tag;
        engine::MeshKind kind;
    };
    for (const Case& c : {Case{"test_stage_devices", "Key", engine::MeshKind::Key},
                          Case{"test_stage_coins", "Coin", engine::MeshKind::Coin}}) {
        SCOPED_TRACE(c.stage);
        StartStage(c.stage);
        int seen = 0;
        for (auto* collider : CurrentLevel().GetSceneObject().GetComponentsInChildren<engine::Collider>(true)) {
            if (!collider->GetSceneObject().CompareTag(c.tag)) continue;
            auto* filter = collider->GetSceneObject().GetComponentInChildren<engine::MeshFilter>(true);
            ASSERT_NE(filter, nullptr);
            EXPECT_EQ(filter->kind, c.kind);
            ++seen;
        }
        EXPECT_GT(seen, 0);
        session.reset();
    }
}

// ---- Framing --------------------------------------------------------------------------------

class StageFraming : public StandInFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override {
        PlayFixture::TearDown();
        engine::Camera::SetScreenSize(1080, 1920);
    }
    void CheckFraming();
    void CheckInView(const char* when);
};

// On the first frame of a stage ready for its first throw, every player (feet to helmet), every
// hole and the gates lie inside the view, clear of its edges and below the interface band. The
// stage is reached as in the game, the camera gliding on to it from the stage before.
TEST_P(StageFraming, EveryPlaceHoleAndTheGatesShowBelowTheBand) {
    CheckFraming();
}

// As the game's starting stage too, once the camera has settled on it.
TEST_P(StageFraming, AsTheStartingStage) {
    StartStage(GetParam());
    StepFor(2);
    CheckInView("the starting stage");
}

// The same on a narrow phone (9:19.5): the view is narrower, the outer players still show.
TEST_P(StageFraming, OnANarrowPhoneToo) {
    engine::Camera::SetScreenSize(1080, 2340);
    CheckFraming();
}

void StageFraming::CheckFraming() {
    StandIn(GetParam());
    StartStage("test_stage_goal");
    StepFor(2);  // the camera settles on the stage before, as it has by the time a level is won
    Listen<LevelType> ready(GameEvents::LevelReady);
    LevelManager::Instance()->LoadLevel(LevelType::Simple, STAND_IN_LEVEL_NUMBER);
    LevelManager::ActivateNextLevel();
    ASSERT_TRUE(StepUntil([&] { return ready.Count() > 0; }, 5)) << "the camera never reached the stage";
    ASSERT_EQ(CurrentLevel().GetSceneObject().GetScene()->Name(), STAND_IN_LEVEL);
    Step();
    CheckInView("on the first frame");
    StepFor(2);
    CheckInView("once the camera has settled");
}

void StageFraming::CheckInView(const char* when) {
    SCOPED_TRACE(when);
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    struct Thing {
        std::string what;
        std::vector<Vec3> points;
    };
    std::vector<Thing> things;
    for (const auto& ref : CurrentLevel().PlayerPlaceList)
        if (game::Player* p = ref->player.Get()) things.push_back({"a player", Corners(DrawnBounds(*p->playerRenderer))});
    for (auto* hole : CurrentLevel().GetSceneObject().GetComponentsInChildren<game::IceHole>())
        if (auto* r = hole->GetComponent<engine::MeshRenderer>()) things.push_back({"a hole", Corners(DrawnBounds(*r))});
    if (engine::SceneObject* gates = CurrentLevel().gates.Get())
        for (auto* r : gates->GetComponentsInChildren<engine::MeshRenderer>())
            things.push_back({"the gates", Corners(DrawnBounds(*r))});
    ASSERT_GT(things.size(), 2u);
    for (const Thing& t : things)
        for (const Vec3& p : t.points) {
            Vec3 v = camera->WorldToViewportPoint(p);
            EXPECT_GT(v.z, 0) << t.what;
            EXPECT_TRUE(v.x >= MARGIN && v.x <= 1 - MARGIN && v.y >= MARGIN && v.y <= 1 - BAND - MARGIN)
                << t.what << " at " << p.x << ", " << p.y << ", " << p.z << " shows at " << v.x << ", " << v.y;
        }
}

INSTANTIATE_TEST_SUITE_P(TestStages, StageFraming,
                         ::testing::Values("test_stage_goal", "test_stage_boss", "test_stage_coins",
                                           "test_stage_coins_timeout", "test_stage_devices", "test_stage_obstacles"));

// ---- The glide to the next stage -------------------------------------------------------------

TEST_F(StageLooks, TheOldPuckIsNotDrawnOnceTheNextStageIsActivated) {
    StandIn("test_stage_goal");
    StartStage("test_stage_goal");
    StepFor(2);  // the camera settles on the stage, as it has by the time a level is won
    engine::Ref<game::Disk> oldPuck(&Puck());
    engine::Ref<engine::MeshRenderer> oldMesh(oldPuck->GetSceneObject().GetComponentInChildren<engine::MeshRenderer>());
    ASSERT_TRUE(oldMesh);
    Listen<> loadEnds(GameEvents::LoadEnd);
    LevelManager::Instance()->LoadLevel(LevelType::Simple, STAND_IN_LEVEL_NUMBER);
    LevelManager::ActivateNextLevel();
    ASSERT_TRUE(StepUntil([&] { return loadEnds.Count() > 0; }, 2));
    ASSERT_NE(&Puck(), oldPuck.Get());
    // Every frame of the glide, until the stage behind is unloaded.
    int glide = 0;
    for (; glide < 120 && oldPuck; ++glide) {
        int frame = glide;
        const auto& drawn = engine::Renderables<engine::Renderer>::All();
        EXPECT_EQ(std::find(drawn.begin(), drawn.end(), oldMesh.Get()), drawn.end()) << "frame " << frame;
        engine::DrawList list;
        engine::BuildDrawList(*engine::Camera::Main(), list);
        Vec3 at = oldPuck->Transform().Position();
        for (const engine::ShadowBlob& s : list.shadows)
            EXPECT_GT(glm::length(Vec3(s.position.x - at.x, 0, s.position.z - at.z)), 0.01f) << "its shadow, frame " << frame;
        Step();
    }
    EXPECT_GT(glide, 10) << "the glide";
    EXPECT_FALSE(oldPuck) << "the stage behind was unloaded once the camera arrived";
}

// The boss falls and sinks when it dies: its shadow and its bar go with it.
TEST_F(StageLooks, TheDeadBossLeavesNeitherShadowNorBarOnTheIce) {
    StartStage("test_stage_boss");
    game::BossObstacle& boss = Boss();
    auto* shadow = boss.bossTransform->GetComponent<engine::BlobShadow>();
    ASSERT_NE(shadow, nullptr);
    ASSERT_GT(shadow->opacity, 0);
    Listen<> dead(GameEvents::BossIsDead);
    while (!boss.IsDead()) boss.OnHit();
    ASSERT_EQ(dead.Count(), 1u);
    StepFor(1.5);
    engine::DrawList list;
    engine::BuildDrawList(*engine::Camera::Main(), list);
    Vec3 at = boss.bossTransform->GetNode().Position();
    for (const engine::ShadowBlob& s : list.shadows)
        EXPECT_GT(glm::length(Vec3(s.position.x - at.x, 0, s.position.z - at.z)), 0.5f) << "the boss's shadow";
    EXPECT_NEAR(boss.healthBarTransform->GetNode().LocalScale().x, 0, 1e-4f) << "its bar";
}

// A hit shakes the boss's drawn figure from side to side, far quicker than its idle sway; its
// collider stays where it was.
TEST_F(StageLooks, AHitShakesTheBossFigureNotItsCollider) {
    StartStage("test_stage_boss");
    game::BossObstacle& boss = Boss();
    engine::SceneObject& model = boss.bossAnimator->GetSceneObject();
    Vec3 blockAt = boss.blockingCollider->Bounds().center;
    boss.OnHit();
    ASSERT_FALSE(boss.IsDead());
    // Over the hit (0.4 s) the figure's sideways offset turns back again and again.
    int turns = 0;
    float last = engine::FigurePose(model)[3].x, lastStep = 0;
    for (int frame = 0; frame < 24; ++frame) {
        Step();
        float x = engine::FigurePose(model)[3].x, step = x - last;
        if (std::abs(step) > 1e-4f) {
            if (lastStep != 0 && (step > 0) != (lastStep > 0)) ++turns;
            lastStep = step;
        }
        last = x;
        EXPECT_EQ(boss.blockingCollider->Bounds().center, blockAt) << "frame " << frame;
    }
    EXPECT_GE(turns, 3);
}

// ---- Goals and pickups ----------------------------------------------------------------------

// The camera node's path through a goal on test_stage_goal, and the celebration seen on the way.
struct GoalRun {
    std::vector<Vec3> cameraPath;
    std::vector<Vec3> puckPath;
    std::size_t confettiAtGoal = 0, confettiDrawn = 0;
    float confettiHeight = 0;
    float flash = 0;
    float punch = 0;
    bool punchOver = false;
    bool playersWon = false;
};

class GoalCelebration : public PlayFixture {
protected:
    GoalRun Run(bool withCelebration) {
        GoalRun run;
        StartStage("test_stage_goal");
        auto effects = engine::World::Get().FindObjectsOfType<game::CelebrationEffects>();
        EXPECT_EQ(effects.size(), 1u);
        if (effects.empty()) return run;
        game::CelebrationEffects* celebration = effects[0];
        if (!withCelebration) engine::Destroy(&celebration->GetSceneObject());
        Step();
        EXPECT_TRUE(StepUntilHeld());
        ThrowAndPark({0, Puck().Transform().Position().y, 0});
        Listen<> goals(GameEvents::DiskInGate);
        Score();
        StepPhysics(2);
        EXPECT_EQ(goals.Count(), 1u);
        engine::Camera* camera = engine::Camera::Main();
        engine::SceneObject* gates = CurrentLevel().gates.Get();
        if (withCelebration) {
            engine::ParticleSystem& confetti = *celebration->confetti;
            run.confettiAtGoal = confetti.ParticleCount();
            run.confettiHeight = confetti.GetNode().Position().y - gates->GetNode().Position().y;
            engine::DrawList list;
            engine::BuildDrawList(*camera, list);
            // The confetti is born high over the gates; the puck's trail and dust lie on the ice.
            run.confettiDrawn = static_cast<std::size_t>(std::count_if(list.particles.begin(), list.particles.end(),
                [](const engine::ParticleSprite& s) { return s.position.y > 1.2f; }));
            for (auto* r : gates->GetComponentsInChildren<engine::MeshRenderer>()) {
                engine::MaterialPropertyBlock block;
                r->GetPropertyBlock(block);
                if (auto c = block.GetColor("_EmissionColor")) run.flash = std::max(run.flash, c->a);
            }
        }
        for (int frame = 0; frame < 120; ++frame) {
            Step();
            run.cameraPath.push_back(camera->GetNode().Position());
            run.puckPath.push_back(Puck().Transform().Position());
            run.punch = std::max(run.punch, glm::length(camera->shakeOffset));
        }
        run.punchOver = camera->shakeOffset == Vec3(0);
        run.playersWon = Place(0).player->IsWinState;
        return run;
    }
};

TEST_F(GoalCelebration, AGoalThrowsConfettiFlashesTheGatesAndPunchesThePictureButNotThePlay) {
    GoalRun with = Run(true);
    EXPECT_GT(with.confettiAtGoal, 30u) << "confetti";
    EXPECT_GT(with.confettiHeight, 1.0f) << "over the gates";
    EXPECT_GT(with.flash, 0.5f) << "the gates flash";
    EXPECT_GT(with.punch, 0.3f) << "the picture punches";
    EXPECT_TRUE(with.punchOver) << "and settles";
    EXPECT_TRUE(with.playersWon) << "the players jump for joy";
    session.reset();
    GoalRun without = Run(false);
    ASSERT_EQ(with.cameraPath.size(), without.cameraPath.size());
    for (std::size_t i = 0; i < with.cameraPath.size(); ++i) {
        ASSERT_EQ(with.cameraPath[i], without.cameraPath[i]) << "the camera's node, frame " << i;
        ASSERT_EQ(with.puckPath[i], without.puckPath[i]) << "the puck, frame " << i;
    }
}

TEST_F(GoalCelebration, LowQualityDrawsHalfTheConfetti) {
    settings.highQuality = false;
    GoalRun low = Run(true);
    ASSERT_GT(low.confettiAtGoal, 30u);
    // One in two is drawn (all are simulated); the odd one may have fallen below the count's line.
    EXPECT_NEAR(static_cast<double>(low.confettiDrawn), static_cast<double>(low.confettiAtGoal) / 2, 6);
}

TEST_F(StageLooks, ACoinTakenFromTheIceSparklesWhereItLay) {
    StartStage("test_stage_coins");
    engine::Collider* coin = FindTrigger("Coin");
    ASSERT_NE(coin, nullptr);
    Vec3 at = coin->GetNode().Position();
    auto effects = engine::World::Get().FindObjectsOfType<game::CelebrationEffects>();
    ASSERT_EQ(effects.size(), 1u);
    engine::ParticleSystem& sparkle = *effects[0]->sparkle;
    ASSERT_EQ(sparkle.ParticleCount(), 0u);
    ASSERT_TRUE(StepUntilHeld());
    ThrowAndPark({at.x, Puck().Transform().Position().y, at.z});
    StepPhysics();
    ASSERT_FALSE(coin->GetSceneObject().ActiveSelf()) << "the coin was taken";
    ASSERT_GT(sparkle.ParticleCount(), 5u);
    for (const engine::Particle& p : sparkle.Particles())
        EXPECT_LT(glm::length(Vec3(p.position.x - at.x, 0, p.position.z - at.z)), 1.5f);
}

// World labels on white ice carry a dark outline (the picture test shows what it does): the
// health obstacle's count, the boss's bar and the holes' counters.
TEST_F(StageLooks, LabelsOnTheIceHaveADarkOutline) {
    for (const char* stage : {"test_stage_obstacles", "test_stage_boss", "test_stage_devices"}) {
        SCOPED_TRACE(stage);
        StartStage(stage);
        std::vector<engine::TextMesh*> labels;
        for (auto* t : CurrentLevel().GetSceneObject().GetComponentsInChildren<engine::TextMesh>(true))
            if (t->text.find('/') != std::string::npos) labels.push_back(t);
        for (auto* hole : CurrentLevel().GetSceneObject().GetComponentsInChildren<game::IceHole>(true))
            if (hole->countText) labels.push_back(hole->countText.Get());
        ASSERT_FALSE(labels.empty());
        for (engine::TextMesh* t : labels) {
            EXPECT_GT(t->outlineColor.a, 0.5f) << t->GetSceneObject().Name();
            EXPECT_LT(t->outlineColor.r + t->outlineColor.g + t->outlineColor.b, 0.9f);
            EXPECT_GT(t->outlineWidth, 0.03f);
        }
        session.reset();
    }
}

}  // namespace
}  // namespace playtest
