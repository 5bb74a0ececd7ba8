// Whole stages drawn offscreen at fixed seeds, as the window shows them once a stage is ready
// for the first throw and the camera has settled: the ice fills most of the frame, and the gates, the players and the boss
// are drawn where the camera shows them.
#include <gtest/gtest.h>

#include <algorithm>

#include "actors/Player.h"
#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/PngFile.h"
#include "gpu/OffscreenGl.h"
#include "level/BossObstacle.h"
#include "runner/GameSession.h"
#include "runner/StageRunner.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using testsupport::OffscreenGl;
using testsupport::Picture;
using testsupport::Rgb;

namespace {

constexpr int WIDTH = 270;
constexpr int HEIGHT = 480;

bool IsIce(Rgb c) { return c.b > 200 && c.g > 195 && c.r > 170 && c.b >= c.r; }
bool IsGateRed(Rgb c) { return c.r > 140 && c.g < 90 && c.b < 90; }

struct StageShot {
    Picture picture;
    // Screen points of what must be visible, projected by the main camera at the time.
    std::vector<engine::Vec3> gates, players, bosses;
};

std::vector<engine::Vec3> ScreenPoints(const std::vector<engine::Vec3>& world) {
    std::vector<engine::Vec3> out;
    for (const engine::Vec3& w : world) out.push_back(engine::Camera::Main()->WorldToScreenPoint(w));
    return out;
}

bool OnScreen(const engine::Vec3& s) { return s.z > 0 && s.x >= 2 && s.y >= 2 && s.x < WIDTH - 2 && s.y < HEIGHT - 2; }

// Shots of the stage `frames` frames after it became ready for the first throw.
std::vector<StageShot> Shoot(const char* stage, std::uint64_t seed, std::vector<int> frames) {
    testsupport::TempDir dir;
    runner::SessionSettings settings;
    settings.seed = seed;
    settings.dataDir = dir.Path();
    runner::GameSession session(settings);
    engine::Camera::SetScreenSize(WIDTH, HEIGHT);
    runner::StageSettings play;
    play.stage = stage;
    play.maxGameSeconds = 20;  // no taps: the shot is taken when the stage is ready
    std::vector<StageShot> shots;
    int framesSinceReady = -1;
    play.onStarted = [&framesSinceReady] { framesSinceReady = 0; };
    session.afterFrame = [&] {
        if (framesSinceReady < 0 || std::find(frames.begin(), frames.end(), ++framesSinceReady) == frames.end()) return;
        StageShot& shot = shots.emplace_back();
        shot.picture = OffscreenGl::Get().Draw(WIDTH, HEIGHT);
        std::vector<engine::Vec3> gates, players, bosses;
        for (auto* r : engine::World::Get().FindObjectsOfType<engine::MeshRenderer>())
            if (!r->materials.empty() && r->materials[0] == "Graphics/Gates_Mat") gates.push_back(r->WorldBounds().center);
        for (auto* p : engine::World::Get().FindObjectsOfType<game::Player>())
            if (p->playerRenderer) players.push_back(p->playerRenderer->WorldBounds().center);
        for (auto* b : engine::World::Get().FindObjectsOfType<game::BossObstacle>())
            bosses.push_back(b->GetNode().Position() + engine::Vec3(0, 1.1f, 0));
        shot.gates = ScreenPoints(gates);
        shot.players = ScreenPoints(players);
        shot.bosses = ScreenPoints(bosses);
        if (shots.size() == frames.size()) engine::Application::Quit();
    };
    runner::StageRunner run(session, play);
    run.Run();
    engine::Application::ResetQuit();
    return shots;
}

class StagePictureTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_TRUE(OffscreenGl::Get().Ready()) << OffscreenGl::Get().Why(); }
    void TearDown() override { EXPECT_FALSE(log.Contains("OpenGL error", spdlog::level::err)); }
    testsupport::LogCapture log;
};

// Just after the stage is ready the camera still looks down the rink at the gates; a second
// later it has settled on the player with the puck.
TEST_P(StagePictureTest, TheIceFillsTheFrameWithGatesAndPlayersWhereTheCameraShowsThem) {
    std::vector<StageShot> shots = Shoot(GetParam(), 1, {1, 60});
    ASSERT_EQ(shots.size(), 2u) << "the stage never became ready";
    int gatesSeen = 0, playersSeen = 0;
    for (const StageShot& shot : shots) {
        const Picture& p = shot.picture;
        EXPECT_GT(p.Fraction(IsIce), 0.45) << "the ice covers most of the frame";
        for (const engine::Vec3& g : shot.gates)
            if (OnScreen(g)) {
                ++gatesSeen;
                EXPECT_TRUE(IsGateRed(p.AtScreen(g))) << "a gate post at " << g.x << ", " << g.y;
            }
        for (const engine::Vec3& s : shot.players)
            if (OnScreen(s)) {
                ++playersSeen;
                EXPECT_FALSE(IsIce(p.AtScreen(s))) << "a player at " << s.x << ", " << s.y;
            }
        for (const engine::Vec3& b : shot.bosses)
            if (OnScreen(b)) {
                Rgb c = p.AtScreen(b);
                EXPECT_TRUE(c.b > c.g && c.r > c.g && c.b < 200) << "the boss, purple, at " << b.x << ", " << b.y;
            }
    }
    EXPECT_GT(gatesSeen, 0) << "the camera shows the gates";
    EXPECT_GT(playersSeen, 0) << "the camera shows the players";
}

INSTANTIATE_TEST_SUITE_P(Stages, StagePictureTest,
                         ::testing::Values("test_stage_goal", "test_stage_boss", "test_stage_devices", "level_0260"));

}  // namespace
