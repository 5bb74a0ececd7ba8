// One stage drawn offscreen in high and in low quality, with the regular and with the plain
// material set: the ice changes with both (the high ice has its markings and mirrors the sky,
// the low one is plain, the plain set is another white), while the gates and the players,
// whose looks depend on neither, are drawn alike in all four pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "actors/Disk.h"
#include "actors/Player.h"
#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "gpu/OffscreenGl.h"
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
constexpr const char* STAGE = "level_0260";

bool IsIce(Rgb c) { return c.b > 200 && c.g > 195 && c.r > 170 && c.b >= c.r; }

struct Shot {
    Picture picture;
    std::vector<engine::Vec3> gates, players;  // screen points of what must look alike
    int samples = -1;                          // the multisamples it was drawn with
};

// The stage a second after it is ready for the first throw, in `high` quality with the plain
// set when `plainSet`.
Shot Draw(bool high, bool plainSet) {
    testsupport::TempDir dir;
    runner::SessionSettings settings;
    settings.seed = 1;
    settings.dataDir = dir / "data";
    settings.highQuality = high;
    if (plainSet) {
        settings.remoteConfig = dir / "remote_config.json";
        std::ofstream(settings.remoteConfig) << R"({"game_settings": {"use_default_graphic": true}})";
    }
    runner::GameSession session(settings);
    engine::Camera::SetScreenSize(WIDTH, HEIGHT);
    runner::StageSettings play;
    play.stage = STAGE;
    play.maxGameSeconds = 20;
    int framesSinceReady = -1;
    play.onStarted = [&framesSinceReady] { framesSinceReady = 0; };
    Shot shot;
    session.afterFrame = [&] {
        if (framesSinceReady < 0 || ++framesSinceReady != 60) return;
        shot.picture = OffscreenGl::Get().Draw(WIDTH, HEIGHT);
        shot.samples = OffscreenGl::Get().Renderer().Samples();
        auto* camera = engine::Camera::Main();
        for (auto* r : engine::World::Get().FindObjectsOfType<engine::MeshRenderer>())
            if (!r->materials.empty() && r->materials[0] == "Graphics/Gates_Mat")
                shot.gates.push_back(camera->WorldToScreenPoint(r->WorldBounds().center));
        for (auto* p : engine::World::Get().FindObjectsOfType<game::Player>())
            if (p->playerRenderer)
                shot.players.push_back(camera->WorldToScreenPoint(p->playerRenderer->WorldBounds().center));
        // Not the one spinning the puck: its dust is drawn thinner in low quality.
        for (auto* puck : engine::World::Get().FindObjectsOfType<game::Disk>()) {
            engine::Vec3 at = camera->WorldToScreenPoint(puck->GetNode().Position());
            std::erase_if(shot.players, [at](const engine::Vec3& s) {
                return glm::length(engine::Vec2(s.x - at.x, s.y - at.y)) < 40;
            });
        }
        engine::Application::Quit();
    };
    runner::StageRunner run(session, play);
    run.Run();
    engine::Application::ResetQuit();
    return shot;
}

int Difference(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Of the pixels that are ice in both pictures, the share that differ by more than a shade.
double IceChanged(const Picture& a, const Picture& b) {
    std::size_t ice = 0, changed = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            Rgb pa = a.At(x, y), pb = b.At(x, y);
            if (!IsIce(pa) || !IsIce(pb)) continue;
            ++ice;
            if (Difference(pa, pb) > 6) ++changed;
        }
    return ice ? static_cast<double>(changed) / static_cast<double>(ice) : 0;
}

// The pixel under `s` and its eight neighbours are one colour (within a shade).
bool Inside(const Picture& p, const engine::Vec3& s) {
    Rgb c = p.AtScreen(s);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Difference(p.AtScreen(s + engine::Vec3(static_cast<float>(dx), static_cast<float>(dy), 0)), c) > 6) return false;
    return true;
}

bool OnScreen(const engine::Vec3& s) {
    return s.z > 0 && s.x >= 2 && s.y >= 2 && s.x < WIDTH - 2 && s.y < HEIGHT - 2;
}

class QualityPictureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(OffscreenGl::Get().Ready()) << OffscreenGl::Get().Why(); }
    void TearDown() override { EXPECT_FALSE(log.Contains("OpenGL error", spdlog::level::err)); }
    testsupport::LogCapture log;
};

TEST_F(QualityPictureTest, TheIceChangesWithTheQualityAndTheSetAndNothingElseDoes) {
    Shot high = Draw(true, false), low = Draw(false, false);
    Shot plainHigh = Draw(true, true), plainLow = Draw(false, true);
    if (const char* out = std::getenv("RR_QUALITY_PICTURES")) {
        std::string why;
        engine::WritePng(std::string(out) + "/high.png", WIDTH, HEIGHT, high.picture.rgba, why);
        engine::WritePng(std::string(out) + "/low.png", WIDTH, HEIGHT, low.picture.rgba, why);
        engine::WritePng(std::string(out) + "/plain_high.png", WIDTH, HEIGHT, plainHigh.picture.rgba, why);
        engine::WritePng(std::string(out) + "/plain_low.png", WIDTH, HEIGHT, plainLow.picture.rgba, why);
    }
    for (const Shot* s : {&high, &low, &plainHigh, &plainLow}) {
        ASSERT_EQ(s->picture.width, WIDTH) << "the stage never became ready";
        EXPECT_GT(s->picture.Fraction(IsIce), 0.45) << "the ice covers most of the frame";
    }
    EXPECT_GT(high.samples, 0) << "high quality smooths the edges";
    EXPECT_EQ(low.samples, 0);
    EXPECT_EQ(plainLow.samples, 0);
    EXPECT_EQ(plainHigh.samples, high.samples);
    EXPECT_GT(IceChanged(high.picture, low.picture), 0.3)
        << "the low ice drops the high one's sheen and markings";
    EXPECT_GT(IceChanged(plainHigh.picture, plainLow.picture), 0.3);
    EXPECT_GT(IceChanged(high.picture, plainHigh.picture), 0.5) << "the plain set's ice is another white";
    EXPECT_GT(IceChanged(low.picture, plainLow.picture), 0.5);

    int looked = 0;
    for (const Shot* s : {&low, &plainHigh, &plainLow}) {
        ASSERT_EQ(s->gates.size(), high.gates.size());
        ASSERT_EQ(s->players.size(), high.players.size());
        auto alike = [&](const std::vector<engine::Vec3>& points, const std::vector<engine::Vec3>& same) {
            for (std::size_t i = 0; i < points.size(); ++i) {
                // A point on an edge (a thin gate post seen from afar) is blended by the high
                // quality's multisampling, by design: only points inside a shape count.
                if (!OnScreen(points[i]) || !Inside(high.picture, points[i])) continue;
                EXPECT_NEAR(points[i].x, same[i].x, 0.01f) << "the same frame of the same play";
                EXPECT_LE(Difference(s->picture.AtScreen(points[i]), high.picture.AtScreen(points[i])), 4)
                    << "picture "
                    << (s == &low         ? "low"
                        : s == &plainHigh ? "plain high"
                                          : "plain low")
                    << " at " << points[i].x << ", " << points[i].y;
                ++looked;
            }
        };
        alike(s->gates, high.gates);
        alike(s->players, high.players);
    }
    EXPECT_GT(looked, 3) << "the camera shows gates and players";
}

}  // namespace
