// The built-in player's reading of a stage: what a path from a point on the ice reaches.
#include "PlayFixture.h"
#include "level/BossObstacle.h"
#include "runner/Bot.h"

namespace playtest {
namespace {

using engine::Vec3;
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

}  // namespace
}  // namespace playtest
