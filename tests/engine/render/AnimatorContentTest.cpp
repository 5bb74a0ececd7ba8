#include <gtest/gtest.h>

#include <algorithm>

#include "engine/data/Assets.h"
#include "engine/render/Animator.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// The packaged figures' motions, seen the way the renderer sees them: points of the figure's
// local space through PoseMatrix().
class AnimatorContentTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Assets::Get().SetContentRoot(RR_CONTENT_DIR);
    }
    void TearDown() override {
        Assets::Get().Clear();
        EngineFixture::TearDown();
    }
    static Animator* Make(const std::string& controller) {
        auto* a = SceneObject::Create("figure")->AddComponent<Animator>();
        a->controller = controller;
        a->cycleOffset = 0;
        return a;
    }
    static Vec3 Apply(const Animator& a, const Vec3& p) { return Vec3(a.PoseMatrix() * Vec4(p, 1.0f)); }
};

TEST_F(AnimatorContentTest, EveryStateOfTheFiguresMoves) {
    testsupport::LogCapture log;
    for (const char* path : {"Animators/HockeyPlayer", "Animators/Boss", "Animators/GoalText"}) {
        SCOPED_TRACE(path);
        auto controller = AnimatorController::Load(path);
        ASSERT_TRUE(controller);
        for (const AnimatorState& s : controller->states) EXPECT_TRUE(s.motion.has_value()) << s.name;
    }
    EXPECT_TRUE(log.Messages(spdlog::level::warn).empty());
}

TEST_F(AnimatorContentTest, BossHitSquashesThenSettlesBackIntoIdle) {
    Animator* boss = Make("Animators/Boss");
    Animator* idle = Make("Animators/Boss");
    loop.RunFor(0.5);
    boss->SetTrigger("Hit");
    float lowest = 1.9f;
    for (int frame = 0; frame < 24; ++frame) {
        loop.Step();
        lowest = std::min(lowest, Apply(*boss, {0, 1.9f, 0}).y);
    }
    EXPECT_LT(lowest, 1.6f);  // the top came down: squashed
    loop.RunFor(0.3);          // the hit's end and the blend back
    ASSERT_EQ(boss->CurrentState(), "Idle");
    idle->Play("Idle", boss->NormalizedTime());
    for (Vec3 p : {Vec3(0, 1.9f, 0), Vec3(1.3f, 0, 0.8f)}) {
        Vec3 expected = Apply(*idle, p), actual = Apply(*boss, p);
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }
}

// The boss stands centred on the ice line; dead, it lies down and goes under.
TEST_F(AnimatorContentTest, DeadBossEndsUnderTheIce) {
    Animator* boss = Make("Animators/Boss");
    boss->SetBool("IsDead", true);
    loop.RunFor(1.3);
    ASSERT_EQ(boss->CurrentState(), "Dead");
    for (float x : {-1.3f, 1.3f})
        for (float y : {-1.9f, 1.9f})
            for (float z : {-0.8f, 0.8f})
                EXPECT_LT(Apply(*boss, {x, y, z}).y, 0.0f) << x << " " << y << " " << z;
}

// Players' models sit 1.5 m up (figures 3 m tall), so their feet are at y = -1.5 in the figure's
// space.
TEST_F(AnimatorContentTest, FallingPlayerTipsBackOverItsFeet) {
    Animator* player = Make("Animators/HockeyPlayer");
    player->SetTrigger("FallTrigger");
    loop.RunFor(1.4);
    ASSERT_EQ(player->CurrentState(), "HockeyPlayer2|Fall");
    Vec3 heels = Apply(*player, {0, -1.5f, -0.4f});
    EXPECT_NEAR(heels.y, -1.5f, 1e-3f);
    EXPECT_NEAR(heels.z, -0.4f, 1e-3f);
    Vec3 backOfHead = Apply(*player, {0, 1.5f, -0.5f});
    EXPECT_LT(backOfHead.z, -2.5f);  // behind: it faces +z
    EXPECT_LT(backOfHead.y, -1.1f);  // lying on its back on the ice
    EXPECT_GT(backOfHead.y, -1.5f);
}

TEST_F(AnimatorContentTest, WinningPlayerJumpsAboutHalfAMetreAndLandsOnTheIce) {
    Animator* player = Make("Animators/HockeyPlayer");
    player->SetTrigger("WinTrigger");
    loop.RunFor(0.5);  // into the loop, past the blend
    float highest = -1, lowest = 1;
    for (int frame = 0; frame < 48; ++frame) {  // one cycle of 0.8 s
        loop.Step();
        float feet = Apply(*player, {0, -1.5f, 0}).y + 1.5f;
        highest = std::max(highest, feet);
        lowest = std::min(lowest, feet);
    }
    EXPECT_GT(highest, 0.4f);
    EXPECT_LT(highest, 0.6f);
    EXPECT_GT(lowest, -0.06f);  // a crouch, not a dive through the ice
}

TEST_F(AnimatorContentTest, GoalTextIsHiddenUntilItPopsAndHiddenAgainAfter) {
    Animator* text = Make("Animators/GoalText");
    auto size = [&] { return glm::length(Apply(*text, {1, 0, 0}) - Apply(*text, VEC3_ZERO)); };
    loop.RunFor(0.5);
    EXPECT_EQ(size(), 0.0f);
    text->SetTrigger("SetGoal");
    float largest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        loop.Step();
        largest = std::max(largest, size());
    }
    EXPECT_GT(largest, 1.15f);
    EXPECT_LT(largest, 1.25f);
    loop.RunFor(0.5);
    EXPECT_NEAR(size(), 1.0f, 1e-3f);  // holding
    loop.RunFor(0.8);
    ASSERT_EQ(text->CurrentState(), "Hidden");
    EXPECT_EQ(size(), 0.0f);
}

}  // namespace
