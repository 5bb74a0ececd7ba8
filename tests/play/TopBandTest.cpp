// The play screen's top band: the counters and buttons of play sit in the top 15 % of the screen
// below the device's safe area, and from the first frame of every stage its gates and its bars show
// below that band, so no counter covers what the player aims at.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "level/HealthBar.h"
#include "engine/ui/UiSystem.h"
#include "ui/ShotsBar.h"
#include "ui/TopBand.h"

namespace {

using engine::Camera;
using engine::Vec3;

class TopBand : public playtest::PlayFixture {
protected:
    void TearDown() override {
        Camera::SetSafeAreaTop(0);
        PlayFixture::TearDown();
    }
    // The band's lower edge, in pixels from the screen's bottom.
    static float BandFloor() { return static_cast<float>(Camera::ScreenHeight() - Camera::TopBandBottom()); }
    // The band's upper edge: the screen's top less the inset.
    static float BandCeiling() { return static_cast<float>(Camera::ScreenHeight() - Camera::SafeAreaTop()); }
};

// Every interface element of the band, with and without a notch, lies inside it.
TEST_F(TopBand, TheCountersAndButtonsOfPlayLieInTheBandBelowTheSafeArea) {
    for (int notch : {0, 120}) {
        SCOPED_TRACE(notch);
        Camera::SetSafeAreaTop(notch);
        StartStage("test_stage_goal");
        Step(2);
        auto bands = engine::World::Get().FindObjectsOfType<game::TopBand>(true);
        ASSERT_FALSE(bands.empty()) << "the game scene places its counters in the band";
        int checked = 0;
        for (game::TopBand* band : bands) {
            for (auto* rect : band->GetSceneObject().GetComponentsInChildren<engine::ui::RectTransform>(false)) {
                if (rect->GetSceneObject().GetComponent<game::TopBand>()) continue;  // the band itself
                if (!engine::ui::UiSystem::IsLaidOut(*rect) || rect->GetSceneObject().GetNode().LocalScale().y != 1) continue;
                const engine::ui::Rect r = rect->ScreenRect();
                if (r.Size().x <= 0 || r.Size().y <= 0) continue;
                EXPECT_GE(r.min.y, BandFloor() - 0.5f) << rect->GetSceneObject().Name() << " reaches below the band";
                EXPECT_LE(r.max.y, BandCeiling() + 0.5f) << rect->GetSceneObject().Name() << " reaches under the notch";
                ++checked;
            }
        }
        EXPECT_GT(checked, 5) << "the coins, the throws, the settings and the store at least";
        auto* shots = engine::World::Get().FindObjectOfType<game::ShotsBar>(true);
        ASSERT_NE(shots, nullptr);
        bool inBand = false;
        for (game::TopBand* band : bands)
            for (engine::Node* n = &shots->GetNode(); n; n = n->Parent()) inBand = inBand || n == &band->GetNode();
        EXPECT_TRUE(inBand) << "the throws display is one of the band's";
        session.reset();
    }
}

// What the player aims at, framed below the band from a stage's first frame on: the gates' mouth
// and every health bar (the boss's and the obstacles'). The camera glides onto the starting stage,
// so every frame of its first two seconds is checked: no aimed-at point ever shows in the band, and
// the gates are on the screen once the camera has arrived.
class FirstFrame : public TopBand, public ::testing::WithParamInterface<const char*> {};

TEST_P(FirstFrame, ShowsTheGatesAndTheBarsBelowTheBand) {
    StartStage(GetParam());
    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    auto gateCorners = [&] {
        std::vector<Vec3> corners;
        if (engine::Collider* gates = FindTrigger("Target")) {
            const engine::Bounds b = gates->Bounds();
            for (float x : {b.Min().x, b.Max().x})
                for (float z : {b.Min().z, b.Max().z}) corners.push_back({x, b.Max().y, z});
        }
        return corners;
    };
    auto aimedAt = [&] {
        std::vector<Vec3> points = gateCorners();
        for (auto* bar : CurrentLevel().GetSceneObject().GetComponentsInChildren<game::HealthBar>(false))
            if (engine::SceneObject* shown = bar->healthBar.Get()) points.push_back(shown->GetNode().Position());
        return points;
    };
    if (aimedAt().empty()) GTEST_SKIP() << "no gates and no bars on this stage";
    const float top = static_cast<float>(Camera::ScreenHeight());
    for (int frame = 0; frame < 120; ++frame) {
        for (const Vec3& p : aimedAt()) {
            const Vec3 s = camera->WorldToScreenPoint(p);
            const bool onScreen = s.z > 0 && s.y > 0 && s.y < top;
            EXPECT_FALSE(onScreen && s.y >= BandFloor())
                << "frame " << frame << ": a point at (" << p.x << ", " << p.y << ", " << p.z << ") shows in the band";
        }
        Step();
    }
    for (const Vec3& p : gateCorners()) {
        const Vec3 s = camera->WorldToScreenPoint(p);
        EXPECT_TRUE(s.z > 0 && s.y > 0 && s.y < BandFloor()) << "the gates are on the screen below the band";
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, FirstFrame,
                         ::testing::Values("test_stage_goal", "test_stage_coins", "test_stage_coins_timeout",
                                           "test_stage_devices", "test_stage_obstacles", "test_stage_boss",
                                           "level_0260", "boss_level_0010", "coins_level_0010"));

}  // namespace
