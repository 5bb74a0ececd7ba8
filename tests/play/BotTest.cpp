// The built-in player's reading of a stage: what a path from a point on the ice reaches.
#include <cmath>
#include <functional>

#include "PlayFixture.h"
#include "level/BossObstacle.h"
#include "runner/Bot.h"

namespace playtest {
namespace {

using engine::Vec3;
using runner::Bot;
using Outcome = runner::Bot::Outcome;

class BotReading : public PlayFixture {};

// The boss slides along its band to stand between the puck and the gates: a path across the
// band is a hit wherever the boss stands now; one that passes beside the band is not.
TEST_F(BotReading, APathAcrossTheBossBandIsAHit) {
    StartStage("test_stage_boss");
    ASSERT_TRUE(StepUntilHeld());
    StepPhysics(2);  // the puck's body has followed it to its player
    auto* boss = engine::World::Get().FindObjectOfType<game::BossObstacle>();
    ASSERT_NE(boss, nullptr);
    const Vec3 band = boss->GetNode().Position();  // (0, 0, 12), 4 wide
    runner::Bot bot(1);
    struct Case {
        const char* what;
        Vec3 from, direction;
        Outcome expected;
    };
    const Case cases[] = {
        {"straight at the gates", {0, 0, -2}, {0, 0, 1}, Outcome::Boss},
        {"at the band's end", {band.x + 2.5f, 0, -2}, {0, 0, 1}, Outcome::Boss},
        {"on a slant across it", {-8, 0, 2}, {0.7071f, 0, 0.7071f}, Outcome::Boss},
    };
    for (const Case& c : cases) {
        runner::Bot::Trace t = bot.TracePath(c.from, c.direction, nullptr);
        EXPECT_EQ(t.outcome, c.expected) << c.what;
        EXPECT_EQ(t.bounces, 0) << c.what;
    }
    // Along the side board, well clear of the band: the path bounces off the far board first.
    runner::Bot::Trace beside = bot.TracePath({band.x + 8, 0, -2}, {0, 0, 1}, nullptr);
    EXPECT_TRUE(beside.outcome != Outcome::Boss || beside.bounces > 0);
}

// The bot reads a stage's parts once, yet each path meets only the coins still on the ice: one
// taken (hidden) or destroyed after the reading is passed over, one put back is met again.
TEST_F(BotReading, APathMeetsOnlyTheCoinsStillInPlay) {
    StartStage("test_stage_coins");
    ASSERT_TRUE(StepUntilHeld());
    game::Level* level = game::LevelManager::CurrentLevel();
    ASSERT_NE(level, nullptr);
    auto coinAt = [&](float z) -> engine::SceneObject* {
        for (auto* c : level->GetSceneObject().GetComponentsInChildren<engine::Collider>(true)) {
            engine::SceneObject& o = c->GetSceneObject();
            Vec3 p = o.GetNode().Position();
            if (o.CompareTag("Coin") && std::abs(p.x) < 0.01f && std::abs(p.z - z) < 0.01f) return &o;
        }
        return nullptr;
    };
    engine::SceneObject* first = coinAt(-4);
    engine::SceneObject* second = coinAt(0);
    ASSERT_TRUE(first && second);
    runner::Bot bot(1);
    bot.ReadStage();
    // Up the middle of the rink, clear of the first place: the coins at z -4 and 0, then the
    // place at z 5 catches the puck.
    auto upTheMiddle = [&] { return bot.TracePath({0, 0, -6}, {0, 0, 1}, nullptr); };
    struct Step {
        const char* what;
        std::function<void()> change;
        int coins;
    };
    const Step steps[] = {
        {"both on the ice", [] {}, 2},
        {"the first taken", [&] { first->SetActive(false); }, 1},
        {"the second destroyed too", [&] { engine::DestroyImmediate(second); }, 0},
        {"the first back", [&] { first->SetActive(true); }, 1},
    };
    for (const Step& s : steps) {
        s.change();
        Bot::Trace t = upTheMiddle();
        EXPECT_EQ(t.coins, s.coins) << s.what;
        EXPECT_EQ(t.outcome, Outcome::Place) << s.what;
    }
}

}  // namespace
}  // namespace playtest
